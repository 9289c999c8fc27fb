#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "synth/settings/errors.h"

namespace tolvek {

// A change of the keying written into a text, as ebook2cw writes it: "|" a letter and a
// number, standing before a space, a tab, a line end or the text's end.
enum class TextCommandKind {
    kSpeed,           // |wN: N words per minute
    kEffectiveSpeed,  // |eN: Farnsworth at N words per minute, 0 for none
    kPitch,           // |fN: a tone of N Hz
    kVolume,          // |vN: N percent of the loudest tone
    kSilence,         // |SN: N milliseconds of silence
};

struct TextCommand {
    TextCommandKind kind = TextCommandKind::kSpeed;
    std::int32_t value = 0;
};

// What is wrong with a command; the command line words it.
enum class TextCommandProblem {
    kUnknownLetter,  // no letter, or one that names no command
    kUnsupported,    // ebook2cw's waveform |T and noise |N, which this keyer does not have
    kNoNumber,       // the letter without digits after it
    kNotEnded,       // digits followed by anything but a space, a tab or a line end
    kOutOfRange,     // a number outside lowest to highest
};

// A malformed command at line and column (both from 1, the column in characters) of the
// text, with the command as far as it was read, in UTF-8.
class TextCommandError : public JobRefusedError {
public:
    TextCommandError(TextCommandProblem problem, std::int64_t line, std::int64_t column,
                     std::string command, std::int32_t lowest = 0, std::int32_t highest = 0);

    TextCommandProblem problem() const noexcept { return problem_; }
    std::int64_t line() const noexcept { return line_; }
    std::int64_t column() const noexcept { return column_; }
    const std::string& command() const noexcept { return command_; }
    std::int32_t lowest() const noexcept { return lowest_; }
    std::int32_t highest() const noexcept { return highest_; }

private:
    TextCommandProblem problem_;
    std::int64_t line_;
    std::int64_t column_;
    std::string command_;
    std::int32_t lowest_;
    std::int32_t highest_;
};

// What one character of the text gives: a command it completes, then the character to key,
// if any. The single space or tab that ends a command is its own, not keyed.
struct TextCommandStep {
    std::optional<TextCommand> command;
    std::optional<char32_t> character;
};

// Finds the commands in a text read character by character, counting lines (LF, CR or CR LF
// ends one) and columns, and raises TextCommandError for a malformed one. The pitch must lie
// from 100 Hz to below half the sample rate.
class TextCommandReader {
public:
    explicit TextCommandReader(std::int32_t sample_rate) : sample_rate_(sample_rate) {}

    TextCommandStep Feed(char32_t c);

    // The command the text's end completes, if one is open.
    std::optional<TextCommand> Finish();

private:
    TextCommand Complete() const;
    [[noreturn]] void Fail(TextCommandProblem problem, std::int32_t lowest = 0,
                           std::int32_t highest = 0) const;
    void Count(char32_t c);

    enum class State { kText, kLetter, kDigits };

    std::int32_t sample_rate_;
    State state_ = State::kText;
    std::int64_t line_ = 1;
    std::int64_t column_ = 0;
    bool after_cr_ = false;
    std::int64_t command_line_ = 0;
    std::int64_t command_column_ = 0;
    std::string command_;
    char32_t letter_ = 0;
    std::int64_t number_ = 0;
};

}  // namespace tolvek
