/*
 * Checks that TextOutputPath replaces what follows the last dot of the final path component by wav
 * and appends .wav when that component has no dot, so the dot in a folder such as a.b stays
 * untouched.
 */
#include "synth/jobs/output_path.h"

#include <gtest/gtest.h>

namespace tolvek {
namespace {

TEST(TextOutputPath, ReplacesTheExtensionOfTheFinalComponentByWav) {
    const std::pair<std::string, std::string> cases[] = {
        {"texte/gruss.txt", "texte/gruss.wav"},
        {"NOTIZ.TXT", "NOTIZ.wav"},
        {"a.b/brief.text", "a.b/brief.wav"},
        {"bericht.2024.txt", "bericht.2024.wav"},
        {"liste.", "liste.wav"},
        {"brief", "brief.wav"},
        {"a.b/brief", "a.b/brief.wav"},
        {"/tmp/x.y/z", "/tmp/x.y/z.wav"},
        {"brief.WAV", "brief.wav"},
        {"./brief.txt", "./brief.wav"},
    };
    for (const auto& [text_path, output_path] : cases) {
        EXPECT_EQ(TextOutputPath(text_path), output_path) << text_path;
    }
}

}  // namespace
}  // namespace tolvek
