#pragma once

#include <QFileDialog>
#include <QWidget>

namespace tolvek {

// The open dialog of "Text in Wave": the toolkit's own title, TXT files.
QFileDialog* MakeOpenDialog(QWidget* window);

// The save dialog of "Zeichen in Wave" and "Sinuston": "Speichern", WAV files, ".wav" added.
QFileDialog* MakeSaveDialog(QWidget* window);

// Makes the dialog read its folder anew when it next opens, at the folder of last_path if
// there is one (or the nearest folder above it that exists): its file list would otherwise
// show the sizes it read when it first listed the folder, "0 bytes" for a file that was then
// being written.
void RereadFileList(QFileDialog& dialog, const QString& last_path);

// Puts the name chosen last into the dialog's name field, and nothing when none was chosen
// yet: a name typed before a cancel does not stay there to be taken by the next Return.
void ShowLastChoice(QFileDialog& dialog, const QString& last_path);

// Closes every popup of the dialog, such as the list of its name field's completions,
// which outlives the dialog when Return accepts a completed name.
void ClosePopups(QFileDialog& dialog);

}  // namespace tolvek
