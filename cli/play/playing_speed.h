#pragma once

#include "synth/morse/keying_style.h"
#include "synth/settings/generator_settings.h"

namespace tolvek::cli {

// A --wpm speed moved into the settings as the tempo it stands for (five letters per minute
// to the word), which keys the very same units: the keys of a playing run change the tempo.
inline void SpeedAsTempo(GeneratorSettings& settings, KeyingStyle& style) {
    constexpr std::int32_t kLettersPerWord = 5;
    if (style.words_per_minute > 0) {
        settings.Tempo = kLettersPerWord * style.words_per_minute;
        style.words_per_minute = 0;
    }
}

}  // namespace tolvek::cli
