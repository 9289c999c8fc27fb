#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvek::cli {

// The kinds of file tolvek-cli writes: the WAV file of the window, and the encoded ones.
enum class OutputFormat { Wav, Flac, Ogg, Opus, Mp3 };

inline constexpr std::array kOutputFormats = {OutputFormat::Wav, OutputFormat::Flac,
                                              OutputFormat::Ogg, OutputFormat::Opus,
                                              OutputFormat::Mp3};

// The format's name, which is also its file extension: "wav", "flac", "ogg", "opus", "mp3".
std::string_view FormatName(OutputFormat format);

// The format's name as a sentence writes it: "WAV", "FLAC", "Ogg", "Opus", "MP3".
std::string_view FormatTitle(OutputFormat format);

// "wav, flac, ogg, opus, mp3".
std::string FormatList();

// The format of a name in any letter case, or nothing.
std::optional<OutputFormat> FormatFromName(std::string_view name);

// The format that the extension of the path's last component names, in any letter case. A
// name without extension is a WAV file, as it always was; an unknown extension gives nothing.
std::optional<OutputFormat> FormatFromPath(std::string_view path);

// Whether the format's encoder takes the sample rate.
bool TakesSampleRate(OutputFormat format, std::int32_t rate);

// The rates the format takes, for a usage message: "8000, 12000, ... Hz" or "1 to 655350 Hz".
std::string SampleRatesText(OutputFormat format);

// The output beside a text file: its extension replaced by the format's, by the naming rule
// of the WAV file.
std::string TextOutputPath(const std::string& text_path, OutputFormat format);

}  // namespace tolvek::cli
