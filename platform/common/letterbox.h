// Where a frame laid out for one screen is shown on another: scaled to fit,
// kept in its aspect and centred, in whole pixels (a replay recorded on a
// phone, watched in a window). The desktop window, the page's canvas and the
// replay viewer's hit tests all place it by this one rule, so a press lands
// where the watcher sees the button.
//
//   platform::Box box = platform::Letterbox(2532, 1170, 1280, 720);   // {0, 64, 1280, 591}
#pragma once

#include <algorithm>

namespace platform {

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

inline Box Letterbox(int frameWidth, int frameHeight, int outWidth, int outHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) {
        return {};
    }
    const double scale =
        std::min(static_cast<double>(outWidth) / frameWidth, static_cast<double>(outHeight) / frameHeight);
    const int w = static_cast<int>(frameWidth * scale);
    const int h = static_cast<int>(frameHeight * scale);
    return {(outWidth - w) / 2, (outHeight - h) / 2, w, h};
}

} // namespace platform
