#include "synth/text/text_decoder.h"

#include <span>

#include "synth/morse/extended_morse_table.h"
#include "synth/tone/tone.h"

namespace tolvek {

namespace {

constexpr std::uint8_t kBreakPattern = PackPattern("-...-");

}  // namespace

void TextDecoder::Finish(MorseKeyer& keyer) {
    if (commands_) {
        if (const std::optional<TextCommand> command = reader_.Finish()) {
            Apply(*command, keyer);
        }
    }
    KeyProsignLettersPlain(keyer);
}

void TextDecoder::FeedExtended(std::uint8_t byte, MorseKeyer& keyer) {
    if (encoding_ == TextEncoding::kLatin1) {
        Take(byte, keyer);
        return;
    }
    const Utf8Step step = utf8_.Feed(byte);
    if (step.invalid) {
        // A character without a pattern, as the command reader counts it.
        Take(U'\uFFFD', keyer);
    }
    if (step.character) {
        Take(*step.character, keyer);
    }
}

void TextDecoder::Take(char32_t c, MorseKeyer& keyer) {
    if (commands_) {
        const TextCommandStep step = reader_.Feed(c);
        if (step.command) {
            Apply(*step.command, keyer);
            line_has_text_ = true;
        }
        if (!step.character) {
            return;
        }
        c = *step.character;
    }
    KeyCharacter(c, keyer);
}

void TextDecoder::KeyCharacter(char32_t c, MorseKeyer& keyer) {
    if (charset_ == Charset::kWindow) {
        keyer.KeyCharacter(static_cast<std::uint8_t>(c));
        return;
    }
    const bool line_feed_of_cr = c == U'\n' && after_cr_;
    after_cr_ = c == U'\r';
    if (line_feed_of_cr) {
        return;
    }
    if (c == U'\r' || c == U'\n') {
        KeyProsignLettersPlain(keyer);
        KeyLineEnd(keyer);
        return;
    }
    KeyCodePoint(c, keyer);
}

void TextDecoder::KeyLineEnd(MorseKeyer& keyer) {
    if (line_has_text_ || !text_seen_) {
        if (!after_gap_) {
            keyer.EmitWordGap();
            after_gap_ = true;
        }
    } else if (!paragraph_keyed_) {
        if (paragraph_bt_) {
            keyer.KeyPatterns(std::span(&kBreakPattern, 1));
        }
        keyer.EmitWordGap();
        after_gap_ = true;
        paragraph_keyed_ = true;
    }
    line_has_text_ = false;
}

void TextDecoder::KeyCodePoint(char32_t c, MorseKeyer& keyer) {
    const std::uint8_t pattern = ExtendedPattern(c);
    if (c != U' ' && c != U'\t') {
        line_has_text_ = true;
    }
    if (in_prosign_) {
        if (c == U'>') {
            keyer.KeyPatterns(std::span(prosign_.data(), prosign_length_));
            in_prosign_ = false;
            prosign_length_ = 0;
            return;
        }
        if (pattern != 0 && prosign_length_ < prosign_.size()) {
            prosign_[prosign_length_++] = pattern;
            text_seen_ = true;
            paragraph_keyed_ = false;
            after_gap_ = false;
            return;
        }
        KeyProsignLettersPlain(keyer);
    }
    if (c == U'<') {
        in_prosign_ = true;
    } else if (pattern != 0) {
        keyer.KeyPatterns(std::span(&pattern, 1));
        text_seen_ = true;
        paragraph_keyed_ = false;
        after_gap_ = false;
    } else if (c == U' ') {
        keyer.EmitWordGap();
        after_gap_ = true;
    } else if (c == U'\t' && !after_gap_) {
        keyer.EmitWordGap();
        after_gap_ = true;
    }
}

void TextDecoder::KeyProsignLettersPlain(MorseKeyer& keyer) {
    for (std::size_t i = 0; i < prosign_length_; ++i) {
        keyer.KeyPatterns(std::span(&prosign_[i], 1));
    }
    in_prosign_ = false;
    prosign_length_ = 0;
}

void TextDecoder::Apply(const TextCommand& command, MorseKeyer& keyer) {
    KeyingStyle style = keyer.Style();
    switch (command.kind) {
        case TextCommandKind::kSpeed:
            keyer.SetSpeed(command.value);
            return;
        case TextCommandKind::kEffectiveSpeed:
            style.farnsworth_wpm = command.value;
            break;
        case TextCommandKind::kPitch:
            style.pitch = command.value;
            break;
        case TextCommandKind::kVolume:
            style.amplitude = AmplitudeFromVolume(command.value);
            break;
        case TextCommandKind::kSilence:
            keyer.EmitPause(MillisecondsToSamples(keyer.KeyedSampleRate(), command.value));
            return;
    }
    keyer.Restyle(style);
}

}  // namespace tolvek
