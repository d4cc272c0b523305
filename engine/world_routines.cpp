// The routine scheduler of the world: starting, resuming and ending timed
// routines (the rules are in engine/routine.h). A routine's frame is always
// destroyed last, since its locals may start or stop routines.
#include "engine/world.h"

#include <algorithm>

namespace engine {

namespace {
// A wait that is this close to its end counts as done (sums of frame times round).
constexpr double kWaitEpsilon = 1e-6;
} // namespace

void detail::BeginWait(Routine::promise_type& promise, engine::Clock clock, double seconds) {
    World& world = World::Current();
    promise.clock = clock;
    promise.waitSeconds = seconds;
    promise.waitStart = clock == engine::Clock::Game ? world.Time().GameTime() : world.Time().RealTime();
    promise.waitFrame = world.Time().FrameCount();
}

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid() || owner.destroyed || !owner.owner->ActiveInHierarchy()) {
        return {};
    }
    uint32_t id = nextRoutineId++;
    if (nextRoutineId == 0) {
        nextRoutineId = 1;
    }
    routines.push_back({routine.Release(), &owner, id, false, false, false});
    ++owner.liveRoutines;
    Resume(routines.size() - 1);
    return {id};
}

void World::Resume(size_t index) {
    Routine::Handle handle = routines[index].handle;
    routines[index].running = true;
    ++resumeDepth;
    handle.resume();
    --resumeDepth;
    RoutineEntry& entry = routines[index]; // the vector may have grown meanwhile
    entry.running = false;
    if (handle.done() || entry.stopRequested) {
        entry.dead = true;
        --entry.owner->liveRoutines;
        handle.destroy(); // last: the frame's locals may start or stop routines
    }
}

void World::EndRoutine(size_t index) {
    RoutineEntry& entry = routines[index];
    if (entry.running) {
        entry.stopRequested = true; // ends at its next wait
        return;
    }
    Routine::Handle handle = entry.handle;
    entry.dead = true;
    --entry.owner->liveRoutines;
    handle.destroy(); // `entry` may dangle after this: the frame's locals may start routines
}

void World::StopRoutine(RoutineHandle handle) {
    if (!handle) {
        return;
    }
    for (size_t i = 0; i < routines.size(); ++i) {
        if (routines[i].id == handle.id && !routines[i].dead) {
            EndRoutine(i);
            return;
        }
    }
}

void World::StopRoutinesOf(Component& owner) {
    if (owner.liveRoutines == 0) {
        return;
    }
    // Index loop: ending a routine destroys its frame, whose locals may start routines.
    for (size_t i = 0; i < routines.size(); ++i) {
        if (routines[i].owner == &owner && !routines[i].dead) {
            EndRoutine(i);
        }
    }
}

size_t World::RoutineCount() const {
    size_t n = 0;
    for (const auto& entry : routines) {
        n += entry.dead ? 0 : 1;
    }
    return n;
}

void World::ResumeRoutines() {
    for (size_t i = 0; i < routines.size(); ++i) {
        const RoutineEntry& entry = routines[i];
        if (entry.dead || entry.running) {
            continue;
        }
        const Routine::promise_type& p = entry.handle.promise();
        if (p.waitFrame >= time.frame) {
            continue; // waits begun this frame resume on a later one
        }
        double now = p.clock == engine::Clock::Game ? time.gameTime : time.realTime;
        if (now - p.waitStart + kWaitEpsilon >= p.waitSeconds) {
            Resume(i);
        }
    }
    CompactRoutines();
}

void World::CompactRoutines() {
    if (resumeDepth > 0) {
        return;
    }
    routines.erase(
        std::remove_if(routines.begin(), routines.end(), [](const RoutineEntry& e) { return e.dead; }),
        routines.end());
}

} // namespace engine
