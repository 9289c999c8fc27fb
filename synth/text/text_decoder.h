#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "synth/morse/keying_style.h"
#include "synth/morse/morse_table.h"
#include "synth/morse/prosigns.h"
#include "synth/text/left_out.h"
#include "synth/text/text_command.h"
#include "synth/text/text_position.h"
#include "synth/text/utf8_decoder.h"

namespace tolvek {

// Stands between the bytes of a text and the keyer, fed one byte at a time, and keys a
// character once it is complete. With the window charset every byte is keyed at once by
// KeyCharacter. With the extended charset the bytes are read as UTF-8 or Latin-1; a
// character keys the user's map row for it, else its own pattern, else its row of the
// mapping table (character_mapping.h). A prosign of the table (prosigns.h) written inside
// angle brackets keys as one sign: <AR> is .-.-.
//
// Any other "<" keys its letters as plain characters at the first character that cannot
// stand in a prosign (not a letter, another "<", a byte not valid in the encoding), at the
// ">" of letters that are no prosign, at the text's end (Finish) or after kLongestProsign
// letters. Such a "<" and ">" have no code.
//
// The extended charset keys a line end (LF, CR or CR LF) and a tab as a word gap, unless a
// word gap was the last thing keyed; a row of blank lines after some text is a paragraph:
// one more word gap, or <BT> and a word gap with the style's paragraph_bt.
//
// With the style's commands, "|" commands (TextCommandReader) change the keyer's style or
// key a silence at the character where they stand; a malformed one raises TextCommandError.
//
// In either charset the decoder notes what it leaves out (LeftOut): the characters without
// a code or a mapping, spaces, tabs and line ends aside, and the bytes not valid in the
// encoding. The window's charset reads its bytes as UTF-8 for that note only.
//
// Keyer is MorseKeyer, or SilentKeyer to learn what a text leaves out without keying it.
class TextDecoder {
public:
    TextDecoder(const KeyingStyle& style, std::int32_t sample_rate)
        : charset_(style.charset),
          encoding_(style.encoding),
          commands_(style.commands),
          paragraph_bt_(style.paragraph_bt),
          map_rows_(style.map_rows),
          reader_(sample_rate) {}

    template <typename Keyer>
    void Feed(std::uint8_t byte, Keyer& keyer) {
        if (charset_ != Charset::kWindow) {
            FeedExtended(byte, keyer);
            return;
        }
        // A continuation byte of UTF-8 stands in the column of the sequence's first.
        if ((byte & 0xC0U) != 0x80U) {
            position_.Pass(byte);
        }
        if (commands_) {
            Take(byte, keyer);
        } else {
            keyer.KeyCharacter(byte);
            NoteWindowByte(byte);
        }
    }

    // Keys what the end of the text completes: the letters of an unclosed prosign, and a
    // command that ends the text.
    template <typename Keyer>
    void Finish(Keyer& keyer);

    // What the text so far has left out.
    const LeftOutCharacters& LeftOut() const noexcept { return left_out_; }

private:
    template <typename Keyer>
    void FeedExtended(std::uint8_t byte, Keyer& keyer);
    // A character of the text, through the command reader when commands are read.
    template <typename Keyer>
    void Take(char32_t c, Keyer& keyer);
    template <typename Keyer>
    void KeyCharacter(char32_t c, Keyer& keyer);
    template <typename Keyer>
    void KeyCodePoint(char32_t c, Keyer& keyer);
    // A character outside a prosign: its map row, its pattern, its mapping, or nothing.
    template <typename Keyer>
    void KeyPlain(char32_t c, Keyer& keyer);
    template <typename Keyer>
    void KeyPattern(std::uint8_t pattern, Keyer& keyer);
    template <typename Keyer>
    void KeyMapped(std::u32string_view keyed, Keyer& keyer);
    template <typename Keyer>
    void KeyLineEnd(Keyer& keyer);
    template <typename Keyer>
    void KeyProsignLettersPlain(Keyer& keyer);
    template <typename Keyer>
    void Apply(const TextCommand& command, Keyer& keyer);

    void NoteWindowByte(std::uint8_t byte) {
        if (byte < 0x80 && !window_utf8_.Pending()) {
            NoteSilentAscii(byte);
        } else {
            NoteWindowSequence(byte);
        }
    }
    // An ASCII byte the window's table has no pattern for, unless it is a space, a tab or a
    // line end.
    void NoteSilentAscii(std::uint8_t byte) {
        if (MorsePattern(byte) == 0 && byte != ' ' && byte != '\t' && byte != '\r' &&
            byte != '\n') {
            left_out_.Note(byte, position_.line(), position_.column());
        }
    }
    void NoteWindowSequence(std::uint8_t byte);
    const MapRow* UserRow(char32_t c) const noexcept;

    Charset charset_;
    TextEncoding encoding_;
    bool commands_;
    bool paragraph_bt_;
    std::vector<MapRow> map_rows_;
    TextCommandReader reader_;
    Utf8Decoder utf8_;
    // The window's bytes as UTF-8, for what they leave out.
    Utf8Decoder window_utf8_;
    TextPosition position_;
    LeftOutCharacters left_out_;
    bool in_prosign_ = false;
    std::array<char32_t, kLongestProsign> prosign_{};
    std::size_t prosign_length_ = 0;
    std::int64_t prosign_line_ = 0;
    std::int64_t prosign_column_ = 0;
    // The line ends and blank lines of the extended charset.
    bool after_cr_ = false;
    bool after_gap_ = true;
    bool line_has_text_ = false;
    bool text_seen_ = false;
    bool paragraph_keyed_ = false;
};

}  // namespace tolvek
