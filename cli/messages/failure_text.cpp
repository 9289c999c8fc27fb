/*
 * Makes the line that reports a failed job, in two steps. FailureText() picks the prefix, either
 * the output's path or the caller's name, and ConditionText() words the failure. It tries the most
 * particular kind first: a malformed text command, then a system error that has a wording here,
 * and last the core message.
 */
#include "cli/messages/failure_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "synth/text/text_command.h"

#include "cli/messages/core_message.h"
#include "cli/messages/i18n.h"
#include "synth/settings/errors.h"
#include "wave/io_error.h"

namespace tolvek::cli {

namespace {

std::string ProblemText(const TextCommandError& error) {
    switch (error.problem()) {
        case TextCommandProblem::kUnknownLetter:
            return Tr("there is no such command; the commands are |w, |e, |f, |v and |S");
        case TextCommandProblem::kUnsupported:
            return Tr("tolvek-cli keys no other waveform (|T) and adds no noise (|N)");
        case TextCommandProblem::kNoNumber:
            return Tr("a number must follow the command's letter");
        case TextCommandProblem::kNotEnded:
            return Tr("a space, a tab or a line end must follow the number");
        case TextCommandProblem::kOutOfRange:
            return Format(Tr("the number must lie from %d to %d"), error.lowest(), error.highest());
    }
    // The switch has no default, so a compiler that warns about unhandled values can point out a
    // problem added later.
    return {};
}

std::string ConditionText(const std::exception& failure) {
    if (const auto* command = dynamic_cast<const TextCommandError*>(&failure)) {
        return Format(Tr("Line %lld, column %lld: the text command \"%s\" is malformed: %s."),
                      static_cast<long long>(command->line()),
                      static_cast<long long>(command->column()), command->command().c_str(),
                      ProblemText(*command).c_str());
    }
    const auto* io_error = dynamic_cast<const IoError*>(&failure);
    if (io_error != nullptr && io_error->is_other_system_error()) {
        switch (io_error->code()) {
            case ENOSPC:
            case EDQUOT:
                // A new error with the disk-full code is worded in place of the one caught, which
                // gives "Disk full" instead of "I/O error 28". A used-up quota reads the same.
                return ErrorBoxText(CoreMessage(IoError(kErrorDiskFull)));
            case EFBIG:
                return Tr(
                    "The file grows larger than the file system or the file size limit "
                    "allows.");
            case ENAMETOOLONG:
                return Tr("The name is longer than the file system allows.");
            case EIO:
                return Tr("The device or the file system reported an input/output error.");
            default:
                break;
        }
    }
    return ErrorBoxText(CoreMessage(failure));
}

}  // namespace

std::string FailureText(const std::exception& failure, const std::string& output,
                        const std::string& name) {
    // The output's path replaces name, so the line has one prefix at most. A malformed text
    // command is no IoError and keeps name even when an output is given.
    if (!output.empty() && dynamic_cast<const IoError*>(&failure) != nullptr) {
        return output + ": " + ConditionText(failure);
    }
    return name + ConditionText(failure);
}

}  // namespace tolvek::cli
