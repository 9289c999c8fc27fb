#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "synth/morse/keying_style.h"
#include "synth/morse/morse_keyer.h"
#include "synth/text/utf8_decoder.h"

namespace tolvek {

// Stands between the bytes of a text and the keyer, fed one byte at a time, and keys a
// character once it is complete. With the window charset every byte is keyed at once by
// KeyCharacter. With the extended charset the bytes are read as UTF-8 or Latin-1, and
// letters written inside angle brackets are keyed as one prosign: <AR> is .-.-.
//
// A "<" whose ">" does not follow keys the letters after it as plain characters, at the
// first character that cannot stand in a prosign (a space, one without a pattern, another
// "<", a byte not valid in the encoding), at the text's end (Finish) or after
// kLongestProsign letters. "<" and ">" themselves are silent. Bytes not valid in the
// encoding and characters without a pattern are silent.
class TextDecoder {
public:
    static constexpr std::size_t kLongestProsign = 16;

    explicit TextDecoder(const KeyingStyle& style)
        : charset_(style.charset), encoding_(style.encoding) {}

    void Feed(std::uint8_t byte, MorseKeyer& keyer) {
        if (charset_ == Charset::kWindow) {
            keyer.KeyCharacter(byte);
        } else {
            FeedExtended(byte, keyer);
        }
    }

    // Keys what the end of the text completes: the letters of an unclosed prosign.
    void Finish(MorseKeyer& keyer);

private:
    void FeedExtended(std::uint8_t byte, MorseKeyer& keyer);
    void KeyCodePoint(char32_t c, MorseKeyer& keyer);
    void KeyProsignLettersPlain(MorseKeyer& keyer);

    Charset charset_;
    TextEncoding encoding_;
    Utf8Decoder utf8_;
    bool in_prosign_ = false;
    std::array<std::uint8_t, kLongestProsign> prosign_{};
    std::size_t prosign_length_ = 0;
};

}  // namespace tolvek
