#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tolvek {

// What one byte of UTF-8 completes: a character, and whether a sequence before it (or the
// byte itself) was not valid UTF-8.
struct Utf8Step {
    bool invalid = false;
    std::optional<char32_t> character;
};

// Strict UTF-8, fed byte by byte: overlong forms, surrogates and code points above U+10FFFF
// are invalid. A byte that breaks a sequence ends it as invalid and is then read afresh, so
// "\xC3" followed by "A" gives an invalid step and then the A.
class Utf8Decoder {
public:
    Utf8Step Feed(std::uint8_t byte) {
        Utf8Step step;
        if (remaining_ > 0) {
            if (byte >= lowest_ && byte <= highest_) {
                code_point_ = (code_point_ << 6) | (byte & 0x3FU);
                lowest_ = 0x80;
                highest_ = 0xBF;
                if (--remaining_ == 0) {
                    step.character = code_point_;
                }
                return step;
            }
            remaining_ = 0;
            step.invalid = true;
        }
        if (byte < 0x80) {
            step.character = byte;
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            Start(byte & 0x1FU, 1, 0x80, 0xBF);
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            Start(byte & 0x0FU, 2, byte == 0xE0 ? 0xA0 : 0x80, byte == 0xED ? 0x9F : 0xBF);
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            Start(byte & 0x07U, 3, byte == 0xF0 ? 0x90 : 0x80, byte == 0xF4 ? 0x8F : 0xBF);
        } else {
            step.invalid = true;
        }
        return step;
    }

    // True in the middle of a sequence: at the end of the text it is invalid.
    bool Pending() const noexcept { return remaining_ > 0; }

private:
    void Start(char32_t bits, int remaining, std::uint8_t lowest, std::uint8_t highest) {
        code_point_ = bits;
        remaining_ = remaining;
        lowest_ = lowest;
        highest_ = highest;
    }

    char32_t code_point_ = 0;
    int remaining_ = 0;
    // The range the next byte must lie in; narrower after E0, ED, F0 and F4.
    std::uint8_t lowest_ = 0x80;
    std::uint8_t highest_ = 0xBF;
};

// Appends the UTF-8 bytes of one code point to text.
inline void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace tolvek
