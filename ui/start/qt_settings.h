#pragma once

namespace tolvek {

// Qt's file dialog keeps its folder, history, view and sidebar in a settings file of Qt's own
// (QtProject.conf in the user's configuration folder) and reads them back at the next start;
// the program keeps nothing between runs and reads no settings. This points every settings
// file Qt would make or read below a path that can never be a folder, so that each one reads
// as empty and none can be written. Called before the first dialog is made.
void KeepNoQtSettings();

}  // namespace tolvek
