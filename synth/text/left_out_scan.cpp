/*
 * Finds what a text leaves out by running the decoder over it with a keyer that does nothing, then
 * returns the decoder's record. The record is read only after Finish has told the decoder that the
 * text is over.
 */
#include "synth/text/left_out_scan.h"

#include "synth/text/silent_keyer.h"
#include "synth/text/text_decoder.h"
#include "synth/text/text_reader.h"

namespace tolvek {

LeftOutCharacters LeftOutOf(std::span<const std::uint8_t> text, const KeyingStyle& style,
                            std::int32_t sample_rate) {
    // The keyer holds its own copy of the style, so a Restyle does not change the caller's.
    SilentKeyer keyer(style, sample_rate);
    TextDecoder decoder(style, sample_rate);
    for (const std::uint8_t byte : text) {
        decoder.Feed(byte, keyer);
    }
    decoder.Finish(keyer);
    return decoder.LeftOut();
}

LeftOutCharacters LeftOutOfFile(const std::string& path, const KeyingStyle& style,
                                std::int32_t sample_rate) {
    TextReader text;
    text.Open(path);
    SilentKeyer keyer(style, sample_rate);
    TextDecoder decoder(style, sample_rate);
    while (!text.AtEnd()) {
        decoder.Feed(text.ReadByte(), keyer);
    }
    decoder.Finish(keyer);
    text.Close();
    return decoder.LeftOut();
}

}  // namespace tolvek
