/*
 * Turns characters, line ends, prosigns and commands of a text into calls on a keyer. In the
 * extended charset a byte goes through FeedExtended, Take, KeyCharacter and KeyCodePoint, and ends
 * in KeyPlain or in a prosign held back until its ">" arrives. The window charset leaves that path
 * at KeyCharacter or earlier. The flags for gaps, line text and paragraphs carry over from one
 * character to the next, so bytes must come in text order, with Finish after the last.
 */
#include "synth/text/text_decoder.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "synth/morse/character_mapping.h"
#include "synth/morse/extended_morse_table.h"
#include "synth/morse/morse_keyer.h"
#include "synth/text/silent_keyer.h"
#include "synth/tone/tone.h"

namespace tolvek {

namespace {

// The <BT> sign, keyed as a single pattern where a paragraph asks for it.
constexpr std::uint8_t kBreakPattern = PackPattern("-...-");
// Stands for bytes not valid in the encoding, outside Unicode so that no character is it.
constexpr char32_t kInvalidBytes = 0x110000;

constexpr bool IsAsciiLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

}  // namespace

template <typename Keyer>
void TextDecoder::Finish(Keyer& keyer) {
    if (commands_) {
        if (const std::optional<TextCommand> command = reader_.Finish()) {
            Apply(*command, keyer);
        }
    }
    KeyProsignLettersPlain(keyer);
    // A sequence cut by the text's end.
    if (utf8_.Pending() || window_utf8_.Pending()) {
        left_out_.NoteInvalid(position_.line(), position_.column());
    }
}

// Gets the bytes from 0x80 up, and also an ASCII byte that arrives while a sequence is pending. C3
// A9 is noted once, as U+00E9, at its second byte; C3 followed by "A" notes invalid bytes and then
// checks the A by itself.
void TextDecoder::NoteWindowSequence(std::uint8_t byte) {
    const Utf8Step step = window_utf8_.Feed(byte);
    if (step.invalid) {
        left_out_.NoteInvalid(position_.line(), position_.column());
    }
    if (!step.character) {
        return;
    }
    if (*step.character >= 0x80) {
        left_out_.Note(*step.character, position_.line(), position_.column());
    } else {
        // The byte that broke a sequence, read afresh.
        NoteSilentAscii(static_cast<std::uint8_t>(*step.character));
    }
}

template <typename Keyer>
void TextDecoder::FeedExtended(std::uint8_t byte, Keyer& keyer) {
    if (encoding_ == TextEncoding::kLatin1) {
        position_.Pass(byte);
        Take(byte, keyer);
        return;
    }
    // One byte can yield both results: after C3, an "A" first reports the broken sequence and then
    // itself. The invalid part is therefore taken first, and each part passes the position before
    // Take, so that notes made further down carry the right column.
    const Utf8Step step = utf8_.Feed(byte);
    if (step.invalid) {
        position_.Pass(kInvalidBytes);
        left_out_.NoteInvalid(position_.line(), position_.column());
        Take(kInvalidBytes, keyer);
    }
    if (step.character) {
        position_.Pass(*step.character);
        Take(*step.character, keyer);
    }
}

template <typename Keyer>
void TextDecoder::Take(char32_t c, Keyer& keyer) {
    if (commands_) {
        // The command reader counts invalid bytes as the character that replaces them.
        const TextCommandStep step = reader_.Feed(c == kInvalidBytes ? U'\uFFFD' : c);
        if (step.command) {
            Apply(*step.command, keyer);
            // A line holding just a command is not blank, so its end does not start a paragraph.
            line_has_text_ = true;
        }
        if (!step.character) {
            return;
        }
    }
    // The reader decides only whether a character is keyed here. The original c goes on, which
    // keeps kInvalidBytes distinct from a U+FFFD written in the text.
    KeyCharacter(c, keyer);
}

template <typename Keyer>
void TextDecoder::KeyCharacter(char32_t c, Keyer& keyer) {
    if (charset_ == Charset::kWindow) {
        // With this charset Feed passes on single bytes only, so the cast loses nothing.
        const auto byte = static_cast<std::uint8_t>(c);
        keyer.KeyCharacter(byte);
        NoteWindowByte(byte);
        return;
    }
    // The LF of a CR LF is dropped, as its CR has already keyed the line end. The flag is updated
    // before the return, so CR LF LF counts as two line ends.
    const bool line_feed_of_cr = c == U'\n' && after_cr_;
    after_cr_ = c == U'\r';
    if (line_feed_of_cr) {
        return;
    }
    if (c == U'\r' || c == U'\n') {
        // An open prosign cannot run over a line end; its letters are keyed first, ahead of the
        // gap.
        KeyProsignLettersPlain(keyer);
        KeyLineEnd(keyer);
        return;
    }
    KeyCodePoint(c, keyer);
}

// For "A", three LFs and "B", the first LF keys a word gap, the second keys the paragraph and the
// third nothing, until a pattern clears paragraph_keyed_. Blank lines before any text key nothing,
// since after_gap_ starts out true.
template <typename Keyer>
void TextDecoder::KeyLineEnd(Keyer& keyer) {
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

template <typename Keyer>
void TextDecoder::KeyCodePoint(char32_t c, Keyer& keyer) {
    // Set before the character is looked up, so even one without a code keeps its line from being
    // blank.
    if (c != U' ' && c != U'\t') {
        line_has_text_ = true;
    }
    if (in_prosign_) {
        if (c == U'>') {
            const std::u32string_view letters(prosign_.data(), prosign_length_);
            if (!IsProsign(letters)) {
                KeyProsignLettersPlain(keyer);
                left_out_.Note(c, position_.line(), position_.column());
                return;
            }
            // The letters take their own patterns directly, without the user's map rows, and go to
            // the keyer in a single call, which is what joins them into one sign.
            std::array<std::uint8_t, kLongestProsign> patterns{};
            std::transform(letters.begin(), letters.end(), patterns.begin(), ExtendedPattern);
            keyer.KeyPatterns(std::span(patterns.data(), letters.size()));
            in_prosign_ = false;
            prosign_length_ = 0;
            text_seen_ = true;
            paragraph_keyed_ = false;
            after_gap_ = false;
            return;
        }
        if (IsAsciiLetter(c) && prosign_length_ < prosign_.size()) {
            prosign_[prosign_length_++] = c;
            return;
        }
        // The character that broke the prosign is still handled below. In "<A<AR>" the first "<"
        // is noted, A is keyed plain, and the second "<" opens a new prosign.
        KeyProsignLettersPlain(keyer);
    }
    if (c == U'<') {
        in_prosign_ = true;
        prosign_line_ = position_.line();
        prosign_column_ = position_.column();
        return;
    }
    KeyPlain(c, keyer);
}

// The order of the tests is the precedence: a user's row wins even over a character's own pattern
// or the gap of a space.
template <typename Keyer>
void TextDecoder::KeyPlain(char32_t c, Keyer& keyer) {
    if (const MapRow* row = UserRow(c)) {
        KeyMapped(row->keyed, keyer);
        return;
    }
    if (const std::uint8_t pattern = ExtendedPattern(c); pattern != 0) {
        KeyPattern(pattern, keyer);
        return;
    }
    // Each space keys a gap, even straight after another, whereas a tab adds none after a gap.
    if (c == U' ') {
        keyer.EmitWordGap();
        after_gap_ = true;
        return;
    }
    if (c == U'\t') {
        if (!after_gap_) {
            keyer.EmitWordGap();
            after_gap_ = true;
        }
        return;
    }
    if (const std::optional<std::u32string_view> keyed = MappedKeys(c)) {
        KeyMapped(*keyed, keyer);
        return;
    }
    // FeedExtended has already noted invalid bytes; a note here would count them twice.
    if (c != kInvalidBytes) {
        left_out_.Note(c, position_.line(), position_.column());
    }
}

template <typename Keyer>
void TextDecoder::KeyPattern(std::uint8_t pattern, Keyer& keyer) {
    keyer.KeyPatterns(std::span(&pattern, 1));
    text_seen_ = true;
    paragraph_keyed_ = false;
    after_gap_ = false;
}

template <typename Keyer>
void TextDecoder::KeyMapped(std::u32string_view keyed, Keyer& keyer) {
    // What a mapping keys has a pattern or is a space: the table's test and the map's
    // reader see to it.
    for (const char32_t k : keyed) {
        // Mapped characters go straight to their patterns and are not looked up in the maps again,
        // so a mapping cannot loop. A trailing space counts as a gap for the line end after it.
        if (k == U' ') {
            keyer.EmitWordGap();
            after_gap_ = true;
        } else {
            KeyPattern(ExtendedPattern(k), keyer);
        }
    }
}

template <typename Keyer>
void TextDecoder::KeyProsignLettersPlain(Keyer& keyer) {
    if (!in_prosign_) {
        return;
    }
    in_prosign_ = false;
    // The position has moved on since the "<", so the note uses the place saved when it was read.
    left_out_.Note(U'<', prosign_line_, prosign_column_);
    for (std::size_t i = 0; i < prosign_length_; ++i) {
        KeyPlain(prosign_[i], keyer);
    }
    prosign_length_ = 0;
}

const MapRow* TextDecoder::UserRow(char32_t c) const noexcept {
    if (map_rows_.empty()) {
        return nullptr;
    }
    // The search runs from the back, so of several rows for one character the last wins. The
    // pointer returned points into map_rows_.
    const auto found = std::find_if(map_rows_.rbegin(), map_rows_.rend(),
                                    [c](const MapRow& row) { return row.character == c; });
    return found == map_rows_.rend() ? nullptr : &*found;
}

template <typename Keyer>
void TextDecoder::Apply(const TextCommand& command, Keyer& keyer) {
    // A copy of the current style, in which a command changes one field before Restyle hands it
    // back. Speed and silence have their own keyer calls and return without restyling.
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

// The decoder keys into the keyer, or runs silently to learn what a text leaves out.
template void TextDecoder::Finish(MorseKeyer&);
// Feed, defined in the header, calls FeedExtended and Take from other source files, while their
// bodies stand here; another keyer type needs its own three instantiations.
template void TextDecoder::FeedExtended(std::uint8_t, MorseKeyer&);
template void TextDecoder::Take(char32_t, MorseKeyer&);
template void TextDecoder::Finish(SilentKeyer&);
template void TextDecoder::FeedExtended(std::uint8_t, SilentKeyer&);
template void TextDecoder::Take(char32_t, SilentKeyer&);

}  // namespace tolvek
