/*
 * Turns a caught exception into the one line shown to the user: what failed, then why. An I/O
 * error is put down to the output file when there is one; other failures get the caller's prefix.
 */
#include "cli/failure_text.h"

#include <cerrno>

#include "cli/core_message.h"
#include "cli/i18n.h"
#include "synth/settings/errors.h"
#include "wave/io_error.h"

namespace tolvek::cli {

namespace {

std::string ConditionText(const std::exception& failure) {
    const auto* io_error = dynamic_cast<const IoError*>(&failure);
    // A full disk and a used-up quota share one message; codes without a case fall through to the
    // exception's own text.
    if (io_error != nullptr && io_error->is_other_system_error()) {
        switch (io_error->code()) {
            case ENOSPC:
            case EDQUOT:
                return ErrorBoxText(CoreMessage(IoErrorMessage(kErrorDiskFull)));
            case EFBIG:
                return Tr(
                    "The file grows larger than the file system or the file size limit "
                    "allows.");
            default:
                break;
        }
    }
    return ErrorBoxText(CoreMessage(failure.what()));
}

}  // namespace

std::string FailureText(const std::exception& failure, const std::string& output,
                        const std::string& name) {
    if (!output.empty() && dynamic_cast<const IoError*>(&failure) != nullptr) {
        return output + ": " + ConditionText(failure);
    }
    // No separator is added here, so name must bring its own.
    return name + ConditionText(failure);
}

}  // namespace tolvek::cli
