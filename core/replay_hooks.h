// How the level select reaches the replays the game keeps, without knowing
// where they are kept or how a replay is watched: the game app (game/) fills
// these hooks, the replay list (screens/replay_list.h) calls them.
//
//   ReplayHooks::list = [] { return shelfEntries; };        // newest first
//   ReplayHooks::watch = [](const std::string& id) { ... };  // the host switches to watching
//   ReplayHooks::share = [](const std::string& id) { return "Copied ..."; };
//
// An empty hook counts as "no replays here": the list shows none and its rows
// do nothing.
//
// Lifetime: plain globals for the whole run; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ReplayHooks {

struct Entry {
    std::string id;
    int level = 0; // 0 to 21; players count from 1
    bool won = false;
    int64_t milliseconds = 0;
};

inline std::function<std::vector<Entry>()> list;
// Asks to watch the replay: the host leaves the level select for it after this frame.
inline std::function<void(const std::string& id)> watch;
// Hands the replay's code on (a link, a file); returns what the player is told.
inline std::function<std::string(const std::string& id)> share;

} // namespace ReplayHooks
