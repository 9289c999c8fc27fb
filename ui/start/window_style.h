#pragma once

namespace tolvek {

// The thumb of each slider across its channel, in pixels.
inline constexpr int kSliderThumbLength = 20;

// Qt's classic style: group captions set into the frame, a progress bar drawn in segments,
// slider thumbs pointing at their ticks and 20 pixels long across the channel. Call once,
// after the application object exists.
void UseClassicWindowStyle();

}  // namespace tolvek
