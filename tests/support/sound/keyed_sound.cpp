/*
 * Renders text to sound and reads it back in stages. KeyedSamples gets the samples by way of a
 * real file, ToneRuns cuts them into runs, ReadMorse turns the runs into dots and dashes, and
 * ReadLetters turns those into text. SilenceLengths takes the pauses from the same runs, while
 * Fingerprint stands apart and hashes bytes.
 */
#include "keyed_sound.h"

#include <map>

#include "sound_file.h"
#include "synth/jobs/jobs.h"
#include "temp_dir.h"

namespace tolvek::test {

std::vector<std::int16_t> KeyedSamples(std::string_view text, const GeneratorSettings& settings,
                                       const KeyingStyle& style) {
    // The folder and the file in it go when the function returns; by then the samples are in
    // memory.
    const TempDir dir;
    const std::string path = dir.File("keyed.wav");
    RenderString(path, text, settings, style);
    return ReadSoundFile(path).samples;
}

std::vector<Run> ToneRuns(const std::vector<std::int16_t>& samples, std::int64_t min_silence) {
    std::vector<Run> runs;
    std::int64_t zeros = 0;
    const auto add = [&runs](bool tone, std::int64_t length) {
        if (length == 0) {
            return;
        }
        // Joining equal neighbours makes tone and silence alternate in the result.
        if (!runs.empty() && runs.back().tone == tone) {
            runs.back().length += length;
        } else {
            runs.push_back({tone, length});
        }
    };
    // With min_silence at 16, the samples 5, 0, 5 make one tone of length 3, but 16 zeros between
    // the fives make a silence of their own.
    for (const std::int16_t sample : samples) {
        if (sample == 0) {
            ++zeros;
            continue;
        }
        // A short stretch of zeros inside a tone belongs to it; at the start it is silence.
        add(zeros < min_silence && !runs.empty(), zeros);
        zeros = 0;
        add(true, 1);
    }
    // Zeros at the end count as silence however few they are; add drops a length of 0.
    add(false, zeros);
    return runs;
}

std::vector<std::int64_t> SilenceLengths(const std::vector<Run>& runs) {
    std::vector<std::int64_t> lengths;
    for (const Run& run : runs) {
        if (!run.tone) {
            lengths.push_back(run.length);
        }
    }
    return lengths;
}

std::string ReadMorse(const std::vector<Run>& runs, std::int64_t n) {
    std::string heard;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const double units = static_cast<double>(runs[i].length) / static_cast<double>(n);
        if (runs[i].tone) {
            // Each length has half a unit of play, so a tone of exactly 2 units reads "?".
            heard += units > 0.5 && units < 1.5 ? "." : units > 2.5 && units < 3.5 ? "-" : "?";
        } else if (i + 1 < runs.size() && i > 0) {
            // For n = 480 a silence of 480 samples adds nothing, 1440 add " " and 3360 add " / ".
            heard += units < 2 ? "" : units < 5 ? " " : " / ";
        }
    }
    return heard;
}

std::string ReadLetters(const std::string& heard) {
    static const std::map<std::string, std::string> kLetters = {
        {".-", "A"},    {"-...", "B"},     {"-.-.", "C"},  {"-..", "D"},   {".", "E"},
        {"..-.", "F"},  {"--.", "G"},      {"....", "H"},  {"..", "I"},    {".---", "J"},
        {"-.-", "K"},   {".-..", "L"},     {"--", "M"},    {"-.", "N"},    {"---", "O"},
        {".--.", "P"},  {"--.-", "Q"},     {".-.", "R"},   {"...", "S"},   {"-", "T"},
        {"..-", "U"},   {"...-", "V"},     {".--", "W"},   {"-..-", "X"},  {"-.--", "Y"},
        {"--..", "Z"},  {"-----", "0"},    {".----", "1"}, {"..---", "2"}, {"...--", "3"},
        {"....-", "4"}, {".....", "5"},    {"-....", "6"}, {"--...", "7"}, {"---..", "8"},
        {"----.", "9"}, {"-...-", "<BT>"},
    };
    std::string letters;
    std::string pattern;
    const auto take = [&] {
        if (!pattern.empty()) {
            const auto found = kLetters.find(pattern);
            letters += found == kLetters.end() ? "#" : found->second;
            pattern.clear();
        }
    };
    for (std::size_t i = 0; i < heard.size(); ++i) {
        // The word gap is tested before the single space, because it begins with one. So ". / -"
        // reads "E T".
        if (heard.compare(i, 3, " / ") == 0) {
            take();
            letters += ' ';
            i += 2;
        } else if (heard[i] == ' ') {
            take();
        } else {
            pattern += heard[i];
        }
    }
    take();
    return letters;
}

std::uint64_t Fingerprint(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325U;
    for (const char byte : bytes) {
        // The cast keeps a byte above 0x7F from being sign-extended into the upper bits of the
        // hash where char is signed.
        hash ^= static_cast<std::uint8_t>(byte);
        hash *= 0x100000001b3U;
    }
    return hash;
}

}  // namespace tolvek::test
