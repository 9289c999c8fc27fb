#pragma once

namespace tolvek {

// Qt's classic style: group captions set into the frame, a progress bar drawn in segments,
// slider thumbs pointing at their ticks. Call once, after the application object exists.
void UseClassicWindowStyle();

}  // namespace tolvek
