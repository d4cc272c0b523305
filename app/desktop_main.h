// The desktop run of bossfall: the game in a window, with sound.
//
//   bossfall                       plays the game from "Menu"
//   bossfall --script FILE         runs the script in the window (same commands and trace as headless)
//   bossfall --replay FILE|CODE    watches a replay, then ends
//
// Playing: frames follow the display's refresh with real frame times; the
// mouse and touch screens are the touches, Escape is the Escape key (the back
// key with --platform android); the UTC clock is the computer's. Ads come from
// the simulated ad network: an ad on the screen is shown as a notice for two
// seconds, takes the pointers and keys meanwhile, and then ends with its reward.
// A script: frames run at the headless fixed step (--step) with the script's
// input, clock and screen size; the window shows every frame scaled to fit it,
// and its sounds are heard as well as traced. Closing the window ends the run
// as if the game had asked to quit.
//
// Replays: the level select's list watches a kept battle (the game is closed
// and opened again at the level select afterwards, from its save); the
// watched battle is drawn scaled to fit, under its controls (pause, 1x 2x 4x,
// leave; P, 1, 2, 4, Right and Escape). Sharing copies the replay's code to
// the clipboard. A refused replay says why over the level select.
//
// Screenshots (for checking the drawing without looking at a screen):
// BOSSFALL_SCREENSHOT=path.png writes the frame at which
// BOSSFALL_SCREENSHOT_SECONDS (default 3) seconds of real time have passed and
// ends the run; a script that ends before then writes its last frame.
// BOSSFALL_FONT chooses another TrueType font than DejaVu Sans Bold.
//
// Exit status: as headless, and 1 when no window can be opened (no display, or
// a build without SDL).
#pragma once

#include "app/command_line.h"
#include "harness/script.h"

#include <cstdio>
#include <string>

namespace app {

inline constexpr int kExitNoDesktop = 1;

// `script` is nullptr to play (or to let the autoplay player play, with
// --autoplay); otherwise it has been read and checked. `record` is the open
// file of --record, or nullptr: the run is written there as a script.
// `replayCode`: with --replay, the code to watch (nothing else runs).
int RunDesktop(const CommandLine& line, const Script* script, std::FILE* record,
               const std::string* replayCode = nullptr);

} // namespace app
