#include "cli/plan/output_plan.h"

#include <algorithm>
#include <filesystem>
#include <span>

#include "cli/books/book.h"
#include "cli/encode/output_format.h"
#include "cli/encode/quality_levels.h"
#include "cli/files/output_target.h"
#include "cli/files/part_names.h"
#include "cli/messages/i18n.h"
#include "synth/jobs/output_path.h"
#include "synth/settings/errors.h"

namespace tolvek::cli {

namespace {

constexpr const char* kStandardInput = "-";
constexpr const char* kStandardInputName = "stdin";

// The format that the extension of path names; nothing for a path without extension.
std::optional<OutputFormat> ExtensionFormat(const std::string& path) {
    if (ExtensionStart(path) == path.size()) {
        return std::nullopt;
    }
    return FormatFromPath(path);
}

// --format, else the format the path's extension names.
std::optional<OutputFormat> RequestedFormat(const std::string& path, const OutputOptions& options) {
    return options.format.empty() ? FormatFromPath(path) : FormatFromName(options.format);
}

OutputFormat FormatFor(const std::string& path, const OutputOptions& options) {
    const std::optional<OutputFormat> format = RequestedFormat(path, options);
    // An MP3 stream named .ogg would be taken for what its name says by every player.
    const std::optional<OutputFormat> named = ExtensionFormat(path);
    if (format && named && *named != *format) {
        throw CLI::ValidationError(
            "--format", Format(Tr("the extension of %s names the format %s, not %s; change one "
                                  "of them"),
                               path.c_str(), std::string(FormatName(*named)).c_str(),
                               std::string(FormatName(*format)).c_str()));
    }
    if (!format) {
        throw CLI::ValidationError(
            "-o", Format(Tr("the extension of %s names no format; the formats are %s (or give "
                            "--format)"),
                         path.c_str(), FormatList().c_str()));
    }
    return *format;
}

std::string OutputFor(const std::string& input, const OutputOptions& options) {
    const OutputFormat format =
        options.format.empty() ? OutputFormat::Wav : *FormatFromName(options.format);
    if (input == kStandardInput) {
        if (options.format.empty() || options.output_dir.empty()) {
            throw CLI::ValidationError(
                "INPUT", Tr("standard input (-) needs -o, or --format together with --output-dir"));
        }
        return (std::filesystem::path(options.output_dir) /
                (std::string(kStandardInputName) + "." + std::string(FormatName(format))))
            .string();
    }
    const std::string beside = TextOutputPath(input, format);
    if (options.output_dir.empty()) {
        return beside;
    }
    return (std::filesystem::path(options.output_dir) / std::filesystem::path(beside).filename())
        .string();
}

// The format an output that is its text itself would have had, for the job's refusal to name:
// --format, else its extension's, else the WAV file's.
OutputFormat FormatOfTextItself(const std::string& path, const OutputOptions& options) {
    return RequestedFormat(path, options).value_or(OutputFormat::Wav);
}

// An output that is another text's input would replace that text, read or not yet read.
void RefuseOutputsOverInputs(const std::vector<PlannedText>& texts) {
    for (const PlannedText& writer : texts) {
        for (const PlannedText& text : texts) {
            if (&writer != &text && text.input != kStandardInput) {
                RefuseOutputOverInput("INPUT", writer.output, text.input);
            }
        }
    }
}

// The numbered files that stand already beside a parted output: a part replaces the file a
// link of that name leads to, which must be no input, its own text's included.
void RefusePartsOverInputs(const std::vector<PlannedText>& texts) {
    for (const PlannedText& parted : texts) {
        const std::filesystem::path folder = std::filesystem::path(parted.output).parent_path();
        std::error_code failed;
        for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, failed), end;
             !failed && entry != end; entry.increment(failed)) {
            // Named as the parts are, beside the output as it was given.
            const std::string part = (folder / entry->path().filename()).string();
            if (!MayBePartOf(part, parted.output)) {
                continue;
            }
            for (const PlannedText& text : texts) {
                if (text.input != kStandardInput) {
                    RefuseOutputOverInput("INPUT", part, text.input);
                }
            }
        }
    }
}

// Two texts that would write one file: the second would replace the first one's work.
void RefuseSharedOutputs(const std::vector<PlannedText>& texts) {
    for (std::size_t later = 1; later < texts.size(); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            if (NameTheSameFile(texts[earlier].output, texts[later].output)) {
                throw CLI::ValidationError(
                    "INPUT", Format(Tr("%s and %s would both write %s; key them into different "
                                       "folders or one at a time"),
                                    texts[earlier].input.c_str(), texts[later].input.c_str(),
                                    texts[later].output.c_str()));
            }
        }
    }
}

// A bit rate the format's encoder can keep at the sample rate; 0 is none asked for.
void CheckBitrate(OutputFormat format, std::int32_t sample_rate, int kbps) {
    if (kbps == 0) {
        return;
    }
    const std::string name(FormatName(format));
    if (format == OutputFormat::Mp3) {
        const std::span<const int> rates = Mp3Bitrates(sample_rate);
        if (std::find(rates.begin(), rates.end(), kbps) == rates.end()) {
            throw CLI::ValidationError(
                "--bitrate", Format(Tr("mp3 at %d Hz takes only the bit rates %s"), sample_rate,
                                    Mp3BitratesText(sample_rate).c_str()));
        }
    } else if (format == OutputFormat::Opus) {
        if (kbps < kLowestOpusBitrate || kbps > kHighestOpusBitrate) {
            throw CLI::ValidationError("--bitrate",
                                       Format(Tr("opus takes bit rates from %d to %d kbit/s"),
                                              kLowestOpusBitrate, kHighestOpusBitrate));
        }
    } else {
        throw CLI::ValidationError(
            "--bitrate",
            Format(Tr("%s has no bit rate to set; --bitrate is for mp3 and opus"), name.c_str()));
    }
}

}  // namespace

std::string OutputPathOf(const std::string& name) {
    return name == kStandardOutputName ? "/dev/stdout" : name;
}

void RefuseOutputOverInput(const char* option, const std::string& output,
                           const std::string& input) {
    if (NameTheSameFile(input, output)) {
        throw CLI::ValidationError(
            option, Format(Tr("the output %s is the input %s, which it would replace"),
                           output.c_str(), input.c_str()));
    }
}

OutputChoice ChooseOutput(const std::string& path, const OutputOptions& options,
                          const BandConditions& band, std::int32_t sample_rate) {
    const OutputFormat format = FormatFor(path, options);
    if (!TakesSampleRate(format, sample_rate)) {
        throw CLI::ValidationError("--rate", Format(Tr("%s takes only the sample rates %s"),
                                                    std::string(FormatName(format)).c_str(),
                                                    SampleRatesText(format).c_str()));
    }
    CheckBitrate(format, sample_rate, options.encoder.bitrate_kbps);
    if (options.quality_given && (format == OutputFormat::Wav || format == OutputFormat::Flac)) {
        throw CLI::ValidationError(
            "--quality", Format(Tr("%s has no quality to set; --quality is for ogg, opus and mp3"),
                                std::string(FormatName(format)).c_str()));
    }
    // Tags would add chunks to the WAV file, which stays the window's bytes.
    if (format == OutputFormat::Wav && !options.encoder.tags.empty()) {
        throw CLI::ValidationError(
            "--title", Tr("a WAV file takes no tags; tag an mp3, ogg, opus or flac file"));
    }
    return OutputChoice{format, options.encoder, band, {}};
}

// An input named as a numbered file of another text's output would be replaced by that part
// before it is read.
void RefuseInputsAmongParts(const std::vector<PlannedText>& texts) {
    for (const PlannedText& parted : texts) {
        for (const PlannedText& text : texts) {
            if (text.input != kStandardInput && MayBePartOf(text.input, parted.output)) {
                throw CLI::ValidationError(
                    "INPUT", Format(Tr("%s has the name of a part that %s would write; rename "
                                       "it or key the texts one at a time"),
                                    text.input.c_str(), parted.input.c_str()));
            }
        }
    }
}

// A playlist lists parts: of --chapter or --split-minutes, or of a book's chapters. It is
// a file beside them, never an input.
void RefusePlaylists(const std::vector<PlannedText>& texts, const PartChoice& parts) {
    for (const PlannedText& text : texts) {
        if (!parts.parted() && !text.parted_by_contents) {
            throw CLI::ValidationError(
                "--playlist", Format(Tr("%s is keyed into one file, which needs no playlist; "
                                        "--playlist lists the parts of --chapter, "
                                        "--split-minutes or a book's chapters"),
                                     text.input.c_str()));
        }
        for (const PlannedText& other : texts) {
            if (other.input != kStandardInput) {
                RefuseOutputOverInput("--playlist", PlaylistPath(text.output), other.input);
            }
        }
    }
}

std::vector<PlannedText> PlanTexts(const std::vector<std::string>& inputs,
                                   const std::string& output, const OutputOptions& options,
                                   const BandConditions& band, std::int32_t sample_rate) {
    if (!output.empty() && inputs.size() > 1) {
        throw CLI::ValidationError("-o",
                                   Tr("-o takes a single INPUT; use --output-dir for several"));
    }
    if (!output.empty() && !options.output_dir.empty()) {
        throw CLI::ValidationError("-o", Tr("-o and --output-dir exclude each other"));
    }
    if (std::count(inputs.begin(), inputs.end(), kStandardInput) > 1) {
        throw CLI::ValidationError("INPUT", Tr("standard input (-) can be read only once"));
    }
    std::vector<PlannedText> texts;
    for (const std::string& input : inputs) {
        const std::string path = output.empty() ? OutputFor(input, options) : output;
        // An output that is the text itself is refused by the job, whatever its extension.
        texts.push_back(PlannedText{
            input, path,
            NameTheSameFile(input, path)
                ? OutputChoice{FormatOfTextItself(path, options), options.encoder, band, {}}
                : ChooseOutput(path, options, band, sample_rate)});
    }
    for (PlannedText& text : texts) {
        text.book = IsBookPath(text.input);
        text.parted_by_contents = text.book && !IsDeviceOrStream(text.output);
    }
    RefuseSharedOutputs(texts);
    RefuseOutputsOverInputs(texts);
    if (std::any_of(texts.begin(), texts.end(),
                    [](const PlannedText& text) { return text.parted_by_contents; })) {
        RefuseInputsAmongParts(texts);
        RefusePartsOverInputs(texts);
    }
    if (options.parts.playlist) {
        RefusePlaylists(texts, options.parts);
    }
    if (options.parts.parted()) {
        // The numbered files would be made beside a device, in the system's folders.
        for (const PlannedText& text : texts) {
            if (IsDeviceOrStream(text.output)) {
                throw CLI::ValidationError(
                    "-o", Format(Tr("--chapter and --split-minutes write numbered files beside "
                                    "%s, which is a device or a pipe"),
                                 text.output.c_str()));
            }
        }
        RefuseInputsAmongParts(texts);
        RefusePartsOverInputs(texts);
    }
    return texts;
}

}  // namespace tolvek::cli
