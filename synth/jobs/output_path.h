#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvek {

// Where the extension of the path's final component begins: the position of that component's
// last ".", or the path's size when it has none.
std::size_t ExtensionStart(std::string_view path);

// The WAV path beside a text file: the extension of the final path component replaced by
// "wav", or ".wav" appended when that component has no ".".
std::string TextOutputPath(const std::string& text_path);

// Whether the two paths name one file: the same path, the same file reached another way (a
// link, another letter case), or, for a file not made yet, the same place spelled otherwise
// ("a.wav", "./a.wav", "sub/../a.wav").
bool NameTheSameFile(const std::string& a, const std::string& b);

// Refuses, before anything is created, an output path that names the text file itself:
// the same path, or the same file reached another way (a link, another letter case).
void CheckNotSameFile(const std::string& text_path, const std::string& output_path);

}  // namespace tolvek
