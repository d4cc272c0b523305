/*
 * Passes calls from posting threads to the draining thread through a mutex-guarded vector, and
 * remembers which thread counts as the main one.
 */
#include "engine/main_thread.h"

#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {
std::mutex queueMutex;
std::vector<std::function<void()>> queued;
std::vector<std::function<void()>> running;
std::thread::id mainThread = std::this_thread::get_id();
} // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(queueMutex);
    queued.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (queued.empty()) {
            return;
        }
        // Takes the whole batch so the calls run with the lock released: work may then call Post
        // without deadlocking, and what it posts lands in queued for the next Drain.
        running.swap(queued);
    }
    for (auto& work : running) {
        work();
    }
    running.clear();
}

void MainThreadQueue::Discard() {
    std::lock_guard<std::mutex> lock(queueMutex);
    queued.clear();
}

bool MainThreadQueue::IsMainThread() {
    return std::this_thread::get_id() == mainThread;
}

void MainThreadQueue::AdoptCurrentThreadAsMain() {
    mainThread = std::this_thread::get_id();
}

} // namespace engine
