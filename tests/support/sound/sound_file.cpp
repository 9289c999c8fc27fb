/*
 * Checks WAV files with two independent readers. ReadSoundFile takes format and samples from
 * libsndfile; IsWaveFile first checks the file's length and header bytes itself, then compares
 * libsndfile's view with the same numbers. Each step returns the first mismatch as the failure's
 * message.
 */
#include "sound_file.h"

#include <sndfile.h>

#include <memory>
#include <stdexcept>

#include "file_bytes.h"
#include "wave_header.h"

namespace tolvek::test {

SoundFile ReadSoundFile(const std::string& path) {
    SF_INFO info{};
    // The pointer closes the file on every way out, and skips sf_close when opening failed.
    const std::unique_ptr<SNDFILE, decltype(&sf_close)> file(sf_open(path.c_str(), SFM_READ, &info),
                                                             &sf_close);
    if (!file) {
        throw std::runtime_error("libsndfile refuses " + path + ": " + sf_strerror(nullptr));
    }
    SoundFile sound;
    sound.frames = info.frames;
    sound.channels = info.channels;
    sound.rate = info.samplerate;
    sound.format = info.format;
    // A frame holds one sample for each channel, so 100 stereo frames need room for 200.
    sound.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_short(file.get(), sound.samples.data(), info.frames);
    // Cuts the vector to what was really read; frames keeps the number the file declares.
    sound.samples.resize(static_cast<std::size_t>(read * info.channels));
    return sound;
}

::testing::AssertionResult IsWaveFile(const std::string& path, std::uint32_t n,
                                      std::uint32_t rate) {
    const std::string bytes = ReadFileBytes(path);
    // The 64-bit product keeps the expected length from wrapping for a large n; n = 100 gives 244
    // bytes.
    if (bytes.size() != 44 + 2 * std::uint64_t{n}) {
        return ::testing::AssertionFailure() << path << " is " << bytes.size()
                                             << " bytes long, not " << 44 + 2 * std::uint64_t{n};
    }
    if (auto header = HasHeader(bytes, n, rate); !header) {
        return header;
    }
    SoundFile sound;
    // Turns a refusal by libsndfile into a failed assertion that carries its reason.
    try {
        sound = ReadSoundFile(path);
    } catch (const std::exception& error) {
        return ::testing::AssertionFailure() << error.what();
    }
    if (sound.format != (SF_FORMAT_WAV | SF_FORMAT_PCM_16) || sound.channels != 1 ||
        sound.rate != static_cast<int>(rate) || sound.frames != n) {
        return ::testing::AssertionFailure()
               << "libsndfile reads format 0x" << std::hex << sound.format << std::dec << ", "
               << sound.channels << " channels, " << sound.rate << " Hz, " << sound.frames
               << " frames";
    }
    if (sound.samples != SamplesOf(bytes)) {
        return ::testing::AssertionFailure() << "libsndfile reads other samples";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tolvek::test
