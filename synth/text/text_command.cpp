/*
 * Reads commands out of a text with a three-state machine: plain text, the letter after "|", then
 * the digits. Feed moves it on by one character and Finish stands for the text's end; both leave
 * the range check to Complete. Errors go through Fail, which reports the place of the command's
 * "|", noted when it was met, and the characters gathered since.
 */
#include "synth/text/text_command.h"

#include <utility>

#include "synth/text/utf8_decoder.h"

namespace tolvek {

namespace {

// Far above every range, so that a long row of digits stays a number out of range.
constexpr std::int64_t kNumberCap = 1'000'000'000;

bool EndsCommand(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n';
}

std::string FactsOf(std::int64_t line, std::int64_t column, const std::string& command) {
    return "malformed text command \"" + command + "\" at line " + std::to_string(line) +
           ", column " + std::to_string(column);
}

}  // namespace

// The base is initialised before the members, so FactsOf reads command before it is moved from.
TextCommandError::TextCommandError(TextCommandProblem problem, std::int64_t line,
                                   std::int64_t column, std::string command, std::int32_t lowest,
                                   std::int32_t highest)
    : JobRefusedError(FactsOf(line, column, command)),
      problem_(problem),
      line_(line),
      column_(column),
      command_(std::move(command)),
      lowest_(lowest),
      highest_(highest) {}

void TextCommandReader::Count(char32_t c) {
    // The line feed of a CR LF pair: the CR has already counted the line.
    if (c == U'\n' && after_cr_) {
        after_cr_ = false;
        return;
    }
    after_cr_ = c == U'\r';
    if (c == U'\r' || c == U'\n') {
        ++line_;
        column_ = 0;
    } else {
        ++column_;
    }
}

TextCommandStep TextCommandReader::Feed(char32_t c) {
    const bool line_end = c == U'\r' || c == U'\n';
    // Counted before the states are looked at, so that a "|" opening the text is noted at column
    // 1, not 0.
    if (!line_end) {
        Count(c);
    }
    TextCommandStep step;
    switch (state_) {
        case State::kText:
            if (c == U'|') {
                state_ = State::kLetter;
                command_line_ = line_;
                command_column_ = column_;
                command_ = "|";
            } else {
                step.character = c;
            }
            break;
        case State::kLetter:
            // A space, tab or line end is not part of the command, so a lone "|" is reported as
            // just that.
            if (!EndsCommand(c)) {
                AppendUtf8(command_, c);
            }
            if (c == U'T' || c == U'N') {
                Fail(TextCommandProblem::kUnsupported);
            }
            if (c != U'w' && c != U'e' && c != U'f' && c != U'v' && c != U'S') {
                Fail(TextCommandProblem::kUnknownLetter);
            }
            letter_ = c;
            // -1 means no digit yet, which tells "|w" (no number) from "|w0" (out of range).
            number_ = -1;
            state_ = State::kDigits;
            break;
        case State::kDigits:
            if (c >= U'0' && c <= U'9') {
                AppendUtf8(command_, c);
                // The inner max lifts the -1 to 0 at the first digit: "|w20" goes from -1 to 2 to
                // 20. The cap keeps a long row of digits from overflowing, and within 32 bits for
                // the cast in Complete.
                number_ =
                    std::min(std::max<std::int64_t>(number_, 0) * 10 + (c - U'0'), kNumberCap);
                break;
            }
            if (!EndsCommand(c)) {
                AppendUtf8(command_, c);
                Fail(number_ < 0 ? TextCommandProblem::kNoNumber : TextCommandProblem::kNotEnded);
            }
            step.command = Complete();
            state_ = State::kText;
            // A line end closes the command and is still passed on as text, unlike a space or tab.
            if (line_end) {
                step.character = c;
            }
            break;
    }
    if (line_end) {
        Count(c);
    }
    return step;
}

std::optional<TextCommand> TextCommandReader::Finish() {
    if (state_ == State::kText) {
        return std::nullopt;
    }
    // The text ended straight after "|".
    if (state_ == State::kLetter) {
        Fail(TextCommandProblem::kUnknownLetter);
    }
    state_ = State::kText;
    return Complete();
}

TextCommand TextCommandReader::Complete() const {
    if (number_ < 0) {
        Fail(TextCommandProblem::kNoNumber);
    }
    const auto within = [&](std::int32_t lowest, std::int32_t highest) {
        if (number_ < lowest || number_ > highest) {
            Fail(TextCommandProblem::kOutOfRange, lowest, highest);
        }
    };
    const std::int32_t value = static_cast<std::int32_t>(number_);
    switch (letter_) {
        case U'w':
            within(2, 100);
            return {TextCommandKind::kSpeed, value};
        case U'e':
            // 0 turns the effective speed off and skips the range; 1 is still refused.
            if (number_ != 0) {
                within(2, 100);
            }
            return {TextCommandKind::kEffectiveSpeed, value};
        case U'f':
            // The integer division keeps the pitch strictly below half the rate: at 8000 the
            // highest is 3999.
            within(100, (sample_rate_ - 1) / 2);
            return {TextCommandKind::kPitch, value};
        case U'v':
            within(0, 100);
            return {TextCommandKind::kVolume, value};
        // Only "S" comes here, as Feed lets no letter through but the five.
        default:
            within(0, 60'000);
            return {TextCommandKind::kSilence, value};
    }
}

void TextCommandReader::Fail(TextCommandProblem problem, std::int32_t lowest,
                             std::int32_t highest) const {
    throw TextCommandError(problem, command_line_, command_column_, command_, lowest, highest);
}

}  // namespace tolvek
