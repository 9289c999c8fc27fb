/*
 * Drives a WaveWriter through its life and checks the bytes on disk. The plain path is
 * CreateOutput, a header, samples and CloseOutput; in the longer one a provisional header goes out
 * first, and ReopenAtStart lets a second WriteHeader replace it once the samples are written.
 * Failures arrive as IoError with a numeric code and a German message, and the last tests provoke
 * them with bad paths, a full device and a removed file.
 */
#include "wave/wave_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "file_bytes.h"
#include "sound_file.h"
#include "synth/settings/errors.h"
#include "temp_dir.h"
#include "wave_header.h"
#include "written_bytes.h"

namespace tolvek {
namespace {

using test::FromHex;
using test::ReadFileBytes;
using test::TempDir;
using test::ToHex;

class WaveWriterTest : public ::testing::Test {
protected:
    // The bytes a writer leaves after write(writer) between CreateOutput and CloseOutput.
    template <typename Write>
    std::string Written(Write write) {
        return test::WrittenBytes(path_, write);
    }

    TempDir dir_;
    const std::string path_ = dir_.File("out.wav");
};

TEST_F(WaveWriterTest, ProvisionalAndSineHeadersByteForByte) {
    struct Case {
        std::int64_t n;
        std::int32_t rate;
        const char* hex;
    };
    // Each sample takes two bytes: 22050 samples give a data size of 44100, bytes 44 AC, and a
    // RIFF size 36 higher, 44136, bytes 68 AC. The byte rate is twice the sample rate, 16000 or 80
    // 3E.
    const Case cases[] = {
        {22050, 8000,
         "52 49 46 46 68 AC 00 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 40 1F 00 00 "
         "80 3E 00 00 02 00 10 00 64 61 74 61 44 AC 00 00"},
        {80000, 8000,
         "52 49 46 46 24 71 02 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 40 1F 00 00 "
         "80 3E 00 00 02 00 10 00 64 61 74 61 00 71 02 00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToHex(Written([&](WaveWriter& w) { w.WriteHeader(c.n, c.rate); })), c.hex);
    }
}

TEST_F(WaveWriterTest, RateFieldsAtTheOtherRates) {
    const auto rate_fields = [&](std::int32_t rate) {
        // Bytes 24 to 27 hold the sample rate and 28 to 31 the byte rate, twice as large.
        return ToHex(Written([&](WaveWriter& w) { w.WriteHeader(0, rate); }).substr(24, 8));
    };
    EXPECT_EQ(rate_fields(11025), "11 2B 00 00 22 56 00 00");
    EXPECT_EQ(rate_fields(22050), "22 56 00 00 44 AC 00 00");
}

TEST_F(WaveWriterTest, WordsAndDoubleWordsGoOutLowByteFirstInTwosComplement) {
    const std::string bytes = Written([](WaveWriter& w) {
        w.WriteWord(-15408);
        w.WriteWord(0x12345);  // only the low 16 bits count
        w.WriteDWord(-1);
        w.WriteDWord(0x01020304);
        w.WriteByte(0xAB);
        w.WriteChars("");
        w.WriteChars("fmt ");
    });
    // The empty string adds nothing, and "fmt " gives its four characters, space included, without
    // a terminating zero.
    EXPECT_EQ(ToHex(bytes), "D0 C3 45 23 FF FF FF FF 04 03 02 01 AB 66 6D 74 20");
}

TEST_F(WaveWriterTest, AHeaderWithoutSamplesIsAValidEmptyFile) {
    Written([](WaveWriter& w) { w.WriteHeader(0, 8000); });
    EXPECT_TRUE(test::IsWaveFile(path_, 0, 8000));
}

TEST_F(WaveWriterTest, AFileCreatedOverALongerOneHoldsOnlyTheNewBytes) {
    test::WriteFileBytes(path_, std::string(100000, '\xFF'));
    Written([](WaveWriter& w) { w.WriteHeader(0, 8000); });
    EXPECT_EQ(ReadFileBytes(path_).size(), 44U);
}

TEST_F(WaveWriterTest, TheReopenRewritesOnlyTheFirst44Bytes) {
    // More samples than one buffer holds, so that some reach the disk before the reopen.
    constexpr std::int32_t kSamples = 300000;
    WaveWriter writer;
    writer.CreateOutput(path_);
    writer.WriteHeader(kProvisionalCount, 8000);
    for (std::int32_t i = 0; i < kSamples; ++i) {
        // Counts past 16 bits wrap, which the check below repeats with its cast: 40000 is stored
        // and expected as -25536.
        writer.WriteWord(i);
    }
    writer.ReopenAtStart();
    // The rate changes from 8000 to 11025, so a header left over from the first pass cannot match.
    writer.WriteHeader(kSamples, 11025);
    writer.CloseOutput();

    ASSERT_TRUE(test::IsWaveFile(path_, kSamples, 11025));
    const std::vector<std::int16_t> samples = test::SamplesOf(ReadFileBytes(path_));
    for (std::int32_t i = 0; i < kSamples; ++i) {
        ASSERT_EQ(samples[static_cast<std::size_t>(i)], static_cast<std::int16_t>(i)) << i;
    }
}

TEST_F(WaveWriterTest, CreateFailuresCarryTheirCodesAndMessages) {
    std::filesystem::create_directory(dir_.path() / "folder.wav");
    test::WriteFileBytes(dir_.File("plain"), "x");
    struct Case {
        std::string path;
        int code;
        const char* message;
    };
    // A missing parent folder and a plain file used as a folder both count as a bad name, code 3;
    // a folder at the path itself gives code 5.
    const Case cases[] = {
        {dir_.File("missing/out.wav"), 3, "Ungültiger Dateiname"},
        {dir_.File("plain/out.wav"), 3, "Ungültiger Dateiname"},
        {dir_.File("folder.wav"), 5, "Dateizugriff verweigert"},
    };
    for (const Case& c : cases) {
        WaveWriter writer;
        try {
            writer.CreateOutput(c.path);
            ADD_FAILURE() << c.path << " was created";
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), c.code) << c.path;
            EXPECT_STREQ(error.what(), c.message) << c.path;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "missing"));
}

TEST_F(WaveWriterTest, AFullDiskRaisesTheSystemsCodeAtTheLatestOnClose) {
    WaveWriter writer;
    writer.CreateOutput("/dev/full");
    try {
        // Opening /dev/full succeeds, and the refusal may wait until buffered bytes are flushed,
        // so both calls stand inside the try block.
        writer.WriteHeader(0, 8000);
        writer.CloseOutput();
        FAIL() << "nothing was refused";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), ENOSPC);
        EXPECT_EQ(error.what(), "E/A-Fehler " + std::to_string(ENOSPC));
    }
}

TEST_F(WaveWriterTest, AFileRemovedBeforeTheReopenIsNotFound) {
    WaveWriter writer;
    writer.CreateOutput(path_);
    writer.WriteHeader(kProvisionalCount, 8000);
    // On POSIX systems this removes the name while the writer may still hold the file open. The
    // reopen is expected to go by path and fail with code 2, not the 3 that a create gives for a
    // missing folder.
    ASSERT_EQ(::unlink(path_.c_str()), 0);
    try {
        writer.ReopenAtStart();
        FAIL() << "the reopen created the file again";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), 2);
        EXPECT_STREQ(error.what(), "Datei nicht gefunden");
    }
    EXPECT_FALSE(std::filesystem::exists(path_));
}

}  // namespace
}  // namespace tolvek
