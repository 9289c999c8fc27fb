#include "synth/text/text_decoder.h"

#include <span>

#include "synth/morse/extended_morse_table.h"

namespace tolvek {

void TextDecoder::Finish(MorseKeyer& keyer) {
    KeyProsignLettersPlain(keyer);
}

void TextDecoder::FeedExtended(std::uint8_t byte, MorseKeyer& keyer) {
    if (encoding_ == TextEncoding::kLatin1) {
        KeyCodePoint(byte, keyer);
        return;
    }
    const Utf8Step step = utf8_.Feed(byte);
    if (step.invalid) {
        KeyProsignLettersPlain(keyer);
    }
    if (step.character) {
        KeyCodePoint(*step.character, keyer);
    }
}

void TextDecoder::KeyCodePoint(char32_t c, MorseKeyer& keyer) {
    const std::uint8_t pattern = ExtendedPattern(c);
    if (in_prosign_) {
        if (c == U'>') {
            keyer.KeyPatterns(std::span(prosign_.data(), prosign_length_));
            in_prosign_ = false;
            prosign_length_ = 0;
            return;
        }
        if (pattern != 0 && prosign_length_ < prosign_.size()) {
            prosign_[prosign_length_++] = pattern;
            return;
        }
        KeyProsignLettersPlain(keyer);
    }
    if (c == U'<') {
        in_prosign_ = true;
    } else if (pattern != 0) {
        keyer.KeyPatterns(std::span(&pattern, 1));
    } else if (c == U' ' || c == U'\r') {
        keyer.EmitWordGap();
    }
}

void TextDecoder::KeyProsignLettersPlain(MorseKeyer& keyer) {
    for (std::size_t i = 0; i < prosign_length_; ++i) {
        keyer.KeyPatterns(std::span(&prosign_[i], 1));
    }
    in_prosign_ = false;
    prosign_length_ = 0;
}

}  // namespace tolvek
