/*
 * Checks the text rules behind the window, the title made from a program path and the readouts
 * beside the sliders, against tables of inputs and expected texts. A failure prints the input of
 * its row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ui/application_title.h"
#include "ui/readout_text.h"

namespace tolvek {
namespace {

TEST(ApplicationTitle, IsTheProgramNameWithoutFolderAndExtensionsInLowerCaseAfterItsFirstLetter) {
    // The name ends at its first dot, so "MORSE.V2.EXE" gives "Morse" and ".hidden" gives nothing.
    // The first letter keeps its case, as "tolvek" and "Tolvek" show.
    const struct {
        const char* program_path;
        const char* title;
    } cases[] = {
        {"MORSE.V2.EXE", "Morse"},
        {"/usr/local/bin/tolvek", "tolvek"},
        {"./build/ui/TOLVEK", "Tolvek"},
        {"/opt/a.b/MorseGen.bin", "Morsegen"},
        {"x", "x"},
        {".hidden", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ApplicationTitle(c.program_path), c.title) << c.program_path;
    }
}

TEST(Readouts, PadTheValueToOneWidthPerSlider) {
    // Spaces on the left fill tempo and seconds to three places and the pitch to four.
    const struct {
        std::string (*readout)(std::int32_t);
        std::int32_t value;
        const char* text;
    } cases[] = {
        {TempoReadout, 30, " 30 BPM"},
        {TempoReadout, 99, " 99 BPM"},
        {TempoReadout, 100, "100 BPM"},
        {TempoReadout, 150, "150 BPM"},
        {PitchReadout, 500, " 500 Hz"},
        {PitchReadout, 999, " 999 Hz"},
        {PitchReadout, 1000, "1000 Hz"},
        {PitchReadout, 2500, "2500 Hz"},
        {SineSecondsReadout, 1, "  1 Sekunden"},
        {SineSecondsReadout, 9, "  9 Sekunden"},
        {SineSecondsReadout, 10, " 10 Sekunden"},
        {SineSecondsReadout, 99, " 99 Sekunden"},
        {SineSecondsReadout, 100, "100 Sekunden"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.readout(c.value), c.text) << c.value;
    }
}

}  // namespace
}  // namespace tolvek
