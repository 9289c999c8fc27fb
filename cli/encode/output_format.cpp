/*
 * Ties each output format to its name, title, extension and accepted sample rates. Names and
 * titles come from one table indexed by the enum, and parsing a name searches the same table, so
 * the two directions agree. Rates are either a range or a fixed list, and TakesSampleRate and
 * SampleRatesText draw on the same constants, so the message matches the check.
 */
#include "cli/encode/output_format.h"

#include "cli/messages/i18n.h"

#include <algorithm>
#include <span>

#include "synth/jobs/output_path.h"

namespace tolvek::cli {

namespace {

// MPEG-1, MPEG-2 and MPEG-2.5 layer III.
constexpr std::array<std::int32_t, 9> kMp3Rates = {8000,  11025, 12000, 16000, 22050,
                                                   24000, 32000, 44100, 48000};
constexpr std::array<std::int32_t, 5> kOpusRates = {8000, 12000, 16000, 24000, 48000};

// The ranges that the encoders were found to write and read back.
constexpr std::int32_t kHighestFlacRate = 655'350;
constexpr std::int32_t kLowestVorbisRate = 1000;
constexpr std::int32_t kHighestVorbisRate = 192'000;

// Gives an empty list for a format without fixed rates; the callers handle those formats in their
// own cases before they get here.
std::span<const std::int32_t> RateList(OutputFormat format) {
    switch (format) {
        case OutputFormat::Mp3:
            return kMp3Rates;
        case OutputFormat::Opus:
            return kOpusRates;
        default:
            return {};
    }
}

// Each format's name (its extension) and its title, in the order of OutputFormat.
struct FormatNames {
    std::string_view name;
    std::string_view title;
};
// The row is picked by the enum's numeric value, so a new format needs its row at the same place.
// A missing last row would still compile, leaving an empty name and title.
constexpr std::array<FormatNames, kOutputFormats.size()> kFormatNames = {{
    {"wav", "WAV"},
    {"flac", "FLAC"},
    {"ogg", "Ogg"},
    {"opus", "Opus"},
    {"mp3", "MP3"},
}};

// Changes ASCII letters only, so the result does not depend on the locale.
char LowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string_view FormatName(OutputFormat format) {
    return kFormatNames[static_cast<std::size_t>(format)].name;
}

std::string_view FormatTitle(OutputFormat format) {
    return kFormatNames[static_cast<std::size_t>(format)].title;
}

std::string FormatList() {
    std::string list;
    for (const OutputFormat format : kOutputFormats) {
        // The separator goes before every name but the first, which leaves none at the end.
        list += (list.empty() ? "" : ", ") + std::string(FormatName(format));
    }
    return list;
}

std::optional<OutputFormat> FormatFromName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerCase);
    for (const OutputFormat format : kOutputFormats) {
        if (lower == FormatName(format)) {
            return format;
        }
    }
    return std::nullopt;
}

std::optional<OutputFormat> FormatFromPath(std::string_view path) {
    const std::size_t dot = ExtensionStart(path);
    // ExtensionStart giving the path's size means there is no extension; otherwise it is the dot's
    // index, and "tone.MP3" is looked up as "MP3".
    if (dot == path.size()) {
        return OutputFormat::Wav;
    }
    return FormatFromName(path.substr(dot + 1));
}

bool TakesSampleRate(OutputFormat format, std::int32_t rate) {
    switch (format) {
        case OutputFormat::Wav:
            return true;
        case OutputFormat::Flac:
            return rate >= 1 && rate <= kHighestFlacRate;
        case OutputFormat::Ogg:
            return rate >= kLowestVorbisRate && rate <= kHighestVorbisRate;
        default: {
            const auto rates = RateList(format);
            // Only an exact match counts: 44100 is accepted for MP3 but not for Opus.
            return std::find(rates.begin(), rates.end(), rate) != rates.end();
        }
    }
}

std::string SampleRatesText(OutputFormat format) {
    switch (format) {
        case OutputFormat::Wav:
            return Tr("any sample rate");
        case OutputFormat::Flac:
            return Format(Tr("1 to %d Hz"), kHighestFlacRate);
        case OutputFormat::Ogg:
            return Format(Tr("%d to %d Hz"), kLowestVorbisRate, kHighestVorbisRate);
        default: {
            std::string text;
            for (const std::int32_t rate : RateList(format)) {
                text += (text.empty() ? "" : ", ") + std::to_string(rate);
            }
            return text + " Hz";
        }
    }
}

std::string TextOutputPath(const std::string& text_path, OutputFormat format) {
    // The namespace is needed: this function's own name hides the outer one of the same name.
    std::string path = tolvek::TextOutputPath(text_path);
    // Removes just the letters of the WAV extension and keeps the dot: "notes.wav" becomes
    // "notes." and then "notes.mp3". This relies on the shared naming rule ending its paths in
    // that extension.
    path.resize(path.size() - FormatName(OutputFormat::Wav).size());
    return path + std::string(FormatName(format));
}

}  // namespace tolvek::cli
