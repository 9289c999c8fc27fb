/*
 * Registers the options for the output's format, quality, tags, folder and parts, and binds each
 * to a field of the caller's OutputOptions, which must therefore outlive parsing. Ranges, format
 * names and text encoding are checked as the command line is read. Whether the chosen format can
 * use a given quality, bit rate or tag is not decided here, since the format may come from the
 * output's extension.
 */
#include "cli/options/output_options.h"

#include <array>
#include <limits>

#include "cli/encode/output_format.h"
#include "cli/encode/quality_levels.h"
#include "cli/messages/i18n.h"
#include "cli/options/option_checks.h"
#include "synth/text/utf8_decoder.h"

namespace tolvek::cli {

namespace {

// In minutes. The longest split is 6,000,000 seconds, which fits 32 bits, but 6,000,000,000
// milliseconds, which does not.
constexpr std::int32_t kLongestSplit = 100'000;

std::vector<std::string> FormatNames() {
    std::vector<std::string> names;
    for (const OutputFormat format : kOutputFormats) {
        names.emplace_back(FormatName(format));
    }
    return names;
}

// Tags are UTF-8 in every format that holds them.
const CLI::Validator& Utf8Text() {
    // Built on the first call and then shared by all tag options. Tr runs inside the check, so the
    // message takes the language in force at that moment.
    static const CLI::Validator kUtf8(
        [](const std::string& text) {
            Utf8Decoder decoder;
            for (const char byte : text) {
                if (decoder.Feed(static_cast<std::uint8_t>(byte)).invalid) {
                    return std::string(Tr("the text is not UTF-8"));
                }
            }
            // A text that breaks off inside a character has no invalid byte: a lone 0xC3 opens a
            // two-byte sequence and is merely left pending. Without this test it would pass.
            return decoder.Pending() ? std::string(Tr("the text is not UTF-8")) : std::string();
        },
        "", "Utf8Text");
    return kUtf8;
}

}  // namespace

const CLI::Validator& NonEmptyName() {
    static const CLI::Validator kNonEmpty(
        [](const std::string& name) {
            return name.empty() ? std::string(Tr("the name is empty")) : "";
        },
        "", "NonEmptyName");
    return kNonEmpty;
}

void AddFormatOptions(CLI::App& command, OutputOptions& options) {
    // The reset must come before the options are added, because capture_default_str reads the
    // quality at registration to show it in the help. Encoder settings made by the caller
    // beforehand are lost.
    options.encoder = EncoderSettings{};
    command
        .add_option("--format", options.format,
                    Format(Tr("the output's format, where the extension of -o names none: %s"),
                           FormatList().c_str()))
        ->transform(OneOf(FormatNames()));
    // The field holds a default, so its value cannot tell whether --quality was given; the each
    // callback, which runs only for a value on the command line, records that. The pointer is kept
    // so that --bitrate can exclude the option.
    CLI::Option* quality =
        command
            .add_option("--quality", options.encoder.quality,
                        Tr("ogg, opus and mp3: 0 the smallest file, 10 the best sound"))
            ->check(InRange(kLowestQuality, kHighestQuality))
            ->each([&options](const std::string&) { options.quality_given = true; })
            ->capture_default_str();
    // The upper bound only keeps the number within 32 bits; it does not mean that an encoder
    // offers the rate.
    command
        .add_option("--bitrate", options.encoder.bitrate_kbps,
                    Tr("mp3 and opus: a constant bit rate in kbit/s instead of --quality"))
        ->type_name("KBPS")
        ->check(InRange(1, std::numeric_limits<std::int32_t>::max()))
        ->excludes(quality);
    // The table below is local and gone after this function, but its pointers lead into
    // options.encoder, and those fields are what CLI11 writes to.
    FileTags& tags = options.encoder.tags;
    struct TagOption {
        const char* name;
        std::string* field;
        const char* help;
    };
    const std::array<TagOption, 5> tag_options = {{
        {"--title", &tags.title, Tr("the title tag (not for wav); parts add their number")},
        {"--artist", &tags.artist, Tr("the artist tag (not for wav)")},
        {"--album", &tags.album, Tr("the album tag (not for wav)")},
        {"--comment", &tags.comment, Tr("the comment tag (not for wav)")},
        {"--year", &tags.year, Tr("the year or date tag (not for wav)")},
    }};
    for (const TagOption& option : tag_options) {
        command.add_option(option.name, *option.field, option.help)
            ->type_name("TEXT")
            ->check(Utf8Text());
    }
}

void AddTextOutputOptions(CLI::App& command, OutputOptions& options) {
    // As an empty name is refused, an empty output_dir after parsing means that the option was not
    // given.
    command
        .add_option("--output-dir", options.output_dir,
                    Tr("the folder for the files (default: beside each INPUT)"))
        ->type_name("DIR")
        ->check(NonEmptyName());
    command
        .add_option(
            "--chapter", options.parts.chapter_mark,
            Tr("a new file NAME-01, NAME-02, ... at every heading that begins with the word "
               "MARK: a line of up to 80 characters without a comma or a sentence"))
        ->type_name("MARK");
    command
        .add_option("--split-minutes", options.parts.split_minutes,
                    Tr("a new file at the first word gap after N minutes of sound"))
        ->type_name("N")
        ->check(InRange(1, kLongestSplit));
    command.add_flag("--playlist", options.parts.playlist,
                     Tr("write NAME.m3u beside the parts: their files in order, with their "
                        "titles and lengths"));
}

}  // namespace tolvek::cli
