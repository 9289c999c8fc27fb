/*
 * Checks the tone functions against fixed values and against a separate integer calculation.
 * RoundedQuotient supplies the reference for the amplitude and unit length tests, which sweep a
 * whole range of volumes and tempos. The ToneValue tests look at single samples, numbered from k =
 * 1, both rounded and unrounded. The SampleWritingTest cases send samples, bursts and silence
 * through a WaveWriter into a temporary file and compare the bytes that arrive.
 */
#include "synth/tone/tone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "temp_dir.h"
#include "wave_header.h"
#include "written_bytes.h"

namespace tolvek {
namespace {

// num / den rounded half to even, in integers only.
std::int64_t RoundedQuotient(std::int64_t num, std::int64_t den) {
    // Holds for num of zero or more and den above zero; with a negative num the rest would be
    // negative too. A rest of exactly half moves q up just when q is odd: 1638350 / 100 gives q =
    // 16383 and twice_rest = 100, so the result is 16384.
    const std::int64_t q = num / den;
    const std::int64_t twice_rest = 2 * (num % den);
    if (twice_rest > den || (twice_rest == den && q % 2 != 0)) {
        return q + 1;
    }
    return q;
}

TEST(AmplitudeFromVolume, RoundsEveryVolumeHalfToEven) {
    EXPECT_EQ(AmplitudeFromVolume(0), 0);
    EXPECT_EQ(AmplitudeFromVolume(50), 16384);
    EXPECT_EQ(AmplitudeFromVolume(80), 26214);
    EXPECT_EQ(AmplitudeFromVolume(100), 32767);
    for (std::int32_t volume = 0; volume <= 100; ++volume) {
        EXPECT_EQ(AmplitudeFromVolume(volume), RoundedQuotient(volume * 32767, 100)) << volume;
    }
}

TEST(UnitLength, KnownLengthsAndHalvesRoundedToEven) {
    struct Case {
        std::int32_t rate, tempo, unit;
    };
    const Case known[] = {
        {8000, 30, 1600},  {8000, 60, 800},   {8000, 100, 480},   {8000, 150, 320},
        {11025, 30, 2205}, {11025, 60, 1102}, {11025, 100, 662},  {11025, 150, 441},
        {22050, 30, 4410}, {22050, 60, 2205}, {22050, 100, 1323}, {22050, 150, 882},
    };
    for (const Case& c : known) {
        const GeneratorSettings settings{.Tempo = c.tempo, .SampleRate = c.rate};
        EXPECT_EQ(UnitLength(settings), c.unit) << c.rate << " Hz, tempo " << c.tempo;
    }

    // Tempos from 30 to 150 at which 6 * rate / tempo ends in exactly one half. At 8000 there are
    // none: 96000 / tempo would have to be odd, which takes a multiple of 256.
    const std::vector<std::pair<std::int32_t, std::set<std::int32_t>>> halves = {
        {8000, {}},
        {11025, {36, 60, 84, 100, 108, 140}},
        {22050, {40, 56, 72, 120}},
    };
    for (const auto& [rate, tempos_with_half] : halves) {
        std::set<std::int32_t> found;
        for (std::int32_t tempo = 30; tempo <= 150; ++tempo) {
            const GeneratorSettings settings{.Tempo = tempo, .SampleRate = rate};
            EXPECT_EQ(UnitLength(settings), RoundedQuotient(6 * rate, tempo))
                << rate << " Hz, tempo " << tempo;
            // A rest of half the tempo marks a tie: 66150 % 36 is 18, and twice 18 is 36.
            // Collecting the ties proves that the sweep really met them.
            if (6 * rate % tempo * 2 == tempo) {
                found.insert(tempo);
            }
        }
        EXPECT_EQ(found, tempos_with_half) << rate << " Hz";
    }
}

TEST(ToneValue, FirstSamplesOfThreeTones) {
    struct Case {
        std::int32_t pitch, rate, amplitude;
        std::vector<long> first_samples;
    };
    // At 800 Hz and 8000 samples a second a period has ten samples, so k = 5 and k = 10 fall on
    // zero crossings and k = 11 repeats k = 1.
    const Case cases[] = {
        {800,
         8000,
         26214,
         {15408, 24931, 24931, 15408, 0, -15408, -24931, -24931, -15408, 0, 15408, 24931}},
        {700, 11025, 32767, {12728, 23457, 30502}},
        {500, 8000, 26214, {10032, 18536, 24219}},
    };
    for (const Case& c : cases) {
        const GeneratorSettings settings{
            .Pitch = c.pitch, .SampleRate = c.rate, .Amplitude = c.amplitude};
        for (std::size_t i = 0; i < c.first_samples.size(); ++i) {
            EXPECT_EQ(std::lrint(ToneValue(settings, static_cast<std::int32_t>(i + 1))),
                      c.first_samples[i])
                << c.pitch << " Hz at " << c.rate << " Hz, k = " << i + 1;
        }
    }
    const GeneratorSettings settings{.Pitch = 700, .SampleRate = 11025, .Amplitude = 32767};
    EXPECT_NEAR(ToneValue(settings, 1), 12727.843, 0.0005);
    EXPECT_NEAR(ToneValue(settings, 2), 23456.809, 0.0005);
    EXPECT_NEAR(ToneValue(settings, 3), 30501.940, 0.0005);
}

TEST(ToneValue, KeepsExtendedPrecisionAtTheEndOfTheLongestTones) {
    // References worked out with 64-bit significands at every step; the same steps in double
    // precision, or with the double nearest to 2 pi, miss them by 2.5e-7 to 3e-6.
    struct Case {
        std::int32_t pitch, rate, k;
        double value;
    };
    // The second and fourth case end on whole periods, 2500 * 2205000 / 22050 = 250000 and 800 *
    // 800000 / 8000 = 80000, where the exact sine is zero; their tiny references are what rounding
    // leaves over.
    const Case cases[] = {
        {2500, 22050, 2'204'999, -21417.70013415098947},
        {2500, 22050, 2'205'000, 1.470110282373650819e-9},
        {1234, 22050, 2'204'321, 130.71783293604215714},
        {800, 8000, 800'000, 5.449388225920521317e-10},
    };
    for (const Case& c : cases) {
        const GeneratorSettings settings{
            .Pitch = c.pitch, .SampleRate = c.rate, .Amplitude = 32767};
        // The tolerance has to stay below the smallest miss named above, 2.5e-7, or plain double
        // precision would pass.
        EXPECT_NEAR(ToneValue(settings, c.k), c.value, 5e-8)
            << c.pitch << " Hz at " << c.rate << " Hz, k = " << c.k;
    }
}

TEST(ToneValue, VolumeZeroIsSilent) {
    const GeneratorSettings settings{.Amplitude = 0};
    for (std::int32_t k = 1; k <= 20; ++k) {
        EXPECT_EQ(std::lrint(ToneValue(settings, k)), 0) << k;
    }
}

class SampleWritingTest : public ::testing::Test {
protected:
    template <typename Write>
    std::string Written(Write write) {
        return test::WrittenBytes(path_, write);
    }

    // Declared ahead of path_, whose initializer calls dir_.File: members are initialized in order
    // of declaration.
    test::TempDir dir_;
    const std::string path_ = dir_.File("samples.raw");
};

TEST_F(SampleWritingTest, WriteSampleRoundsHalfToEvenAndNeverWritesMinusZero) {
    struct Case {
        double x;
        const char* bytes;
    };
    // Ties go to the even neighbour on both sides of zero: -2.5 becomes -2, which is FFFE and goes
    // out low byte first as FE FF.
    const Case cases[] = {
        {-0.4, "00 00"},     {-0.0, "00 00"},    {0.5, "00 00"},      {1.5, "02 00"},
        {2.5, "02 00"},      {-2.5, "FE FF"},    {-15408.2, "D0 C3"}, {24930.6, "63 61"},
        {-32767.4, "01 80"}, {32766.5, "FE 7F"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::ToHex(Written([&](WaveWriter& w) { WriteSample(w, c.x); })), c.bytes)
            << c.x;
    }
}

TEST_F(SampleWritingTest, BurstsAndSilenceOfZeroOrLessWriteNothing) {
    const GeneratorSettings settings;
    for (const std::int32_t m : {0, -1, -480}) {
        EXPECT_EQ(Written([&](WaveWriter& w) {
                      WriteToneBurst(w, settings, m);
                      WriteSilence(w, m);
                  }).size(),
                  0U)
            << m;
    }
}

TEST_F(SampleWritingTest, ABurstStartsAtKOneAndSilenceIsZeroBytes) {
    // The default settings have to give the 800 Hz tone of FirstSamplesOfThreeTones, as the bytes
    // below spell out its samples: 30 3C is 15408 and 9D 9E is -24931.
    const GeneratorSettings settings;
    const std::string bytes = Written([&](WaveWriter& w) {
        WriteToneBurst(w, settings, 10);
        WriteSilence(w, 3);
        WriteToneBurst(w, settings, 2);
    });
    EXPECT_EQ(test::ToHex(bytes),
              "30 3C 63 61 63 61 30 3C 00 00 D0 C3 9D 9E 9D 9E D0 C3 00 00 "
              "00 00 00 00 00 00 30 3C 63 61");
}

}  // namespace
}  // namespace tolvek
