/*
 * Moves whole files between disk and byte vectors, and decodes or builds the little-endian fields
 * of a WAV file by hand. File errors and offsets past the end surface as exceptions.
 */
#include "file_bytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tolvek::testing {

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one check after the
    // flush catches those too.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, Bytes(text.begin(), text.end()));
}

std::uint32_t LittleEndian32(const Bytes& bytes, std::size_t offset) {
    // Each byte is widened to 32 unsigned bits before its shift; as a plain int, a top byte of
    // 0x80 or more would not fit.
    return std::uint32_t{bytes.at(offset)} | std::uint32_t{bytes.at(offset + 1)} << 8 |
           std::uint32_t{bytes.at(offset + 2)} << 16 | std::uint32_t{bytes.at(offset + 3)} << 24;
}

std::int16_t SampleAt(const Bytes& file, std::size_t index) {
    // Samples start behind the 44 header bytes, two bytes each: index 3 is read from offsets 50
    // and 51.
    const std::size_t offset = 44 + 2 * index;
    return static_cast<std::int16_t>(file.at(offset) | file.at(offset + 1) << 8);
}

Bytes ExpectedHeader(std::uint32_t n, std::int32_t rate) {
    Bytes header;
    const auto chars = [&](const char* text) {
        for (; *text != '\0'; ++text) {
            header.push_back(static_cast<std::uint8_t>(*text));
        }
    };
    const auto dword = [&](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            header.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    const auto word = [&](std::uint16_t value) {
        header.push_back(static_cast<std::uint8_t>(value));
        header.push_back(static_cast<std::uint8_t>(value >> 8));
    };
    const auto r = static_cast<std::uint32_t>(rate);
    chars("RIFF");
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the samples: n = 100
    // gives 236 here and 200 in the data field.
    dword(2 * n + 36);
    chars("WAVEfmt ");
    dword(16);
    word(1);
    word(1);
    dword(r);
    dword(2 * r);
    word(2);
    word(16);
    chars("data");
    dword(2 * n);
    return header;
}

}  // namespace tolvek::testing
