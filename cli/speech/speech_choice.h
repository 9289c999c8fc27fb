#pragma once

#include <string>

namespace tolvek::cli {

// What is spoken after it is keyed: a group spelled letter by letter, a word or a line read.
enum class SpeechUnit { kGroup, kWord, kLine };

// Spoken answers as a run asks for them: none unless on, each unit spoken in voice after a
// pause, and keyed again after it when repeat says so.
struct SpeechChoice {
    bool on = false;
    SpeechUnit unit = SpeechUnit::kWord;
    bool repeat = false;
    std::string voice;
};

}  // namespace tolvek::cli
