#pragma once

namespace tolvek {

// Where no login session has set XDG_RUNTIME_DIR, names the private folder Qt would fall
// back to anyway (the temporary folder's runtime-USER, mode 0700), so that Qt does not warn
// the user about it. A folder that is not the user's own and private is left for Qt to
// report. Call before the application object exists.
void ProvideRuntimeFolder();

}  // namespace tolvek
