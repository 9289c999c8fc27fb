/*
 * Words a failure in the run's language. A TolvekError is looked up by its code in a table of
 * English messages, and the row found is translated and filled with the error's values. Other
 * exceptions, and codes without a row, keep their what() text. The table is only marked for the
 * catalogs; the translation is fetched at each call.
 */
#include "cli/messages/core_message.h"

#include <vector>

#include "cli/messages/i18n.h"
#include "wave/io_error.h"

namespace tolvek::cli {

namespace {

// A failure's code and the English message it is shown as, its values as %s in order.
struct CoreText {
    FailureCode code;
    // May hold %s conversions only, and at most two, because CoreMessage() passes two C strings
    // whatever the row.
    const char* english;
};

// The catalogs' German for each English message must be the window's text of its code, which
// a test keeps so.
constexpr CoreText kCoreTexts[] = {
    {FailureCode::kFileNotFound, TrLater("File not found")},
    {FailureCode::kPathNotFound, TrLater("Invalid file name")},
    {FailureCode::kTooManyOpenFiles, TrLater("Too many open files")},
    {FailureCode::kAccessDenied, TrLater("File access denied")},
    {FailureCode::kReadBeyondEnd, TrLater("Read beyond end of file")},
    {FailureCode::kDiskFull, TrLater("Disk full")},
    {FailureCode::kInvalidNumericInput, TrLater("Invalid numeric input")},
    {FailureCode::kOtherIoError, TrLater("I/O error %s")},
    {FailureCode::kDivisionByZero, TrLater("Floating point division by zero")},
    {FailureCode::kNotAnInteger, TrLater("'%s' is not a valid integer value")},
    {FailureCode::kWaveTooLarge, TrLater("The WAV file would grow beyond 4 GB")},
    {FailureCode::kNegativeRate, TrLater("The sample rate %s is negative")},
    {FailureCode::kRateTooHigh, TrLater("The sample rate %s is too high (at most %s)")},
    {FailureCode::kTempoNotPositive,
     TrLater("The tempo %s is not valid, it must be greater than 0")},
    {FailureCode::kNegativeSineLength, TrLater("The sine tone length %s is negative")},
    {FailureCode::kOutputIsTextFile,
     TrLater("The WAV file must not overwrite the text file itself:\n\"%s\"")},
    {FailureCode::kNotARegularFile,
     TrLater("\"%s\" is not a regular file and cannot be read as text")},
};

}  // namespace

std::string CoreMessage(const std::exception& failure) {
    const auto* error = dynamic_cast<const TolvekError*>(&failure);
    if (error == nullptr) {
        return failure.what();
    }
    const std::vector<std::string>& values = error->values();
    // A value the error lacks becomes an empty string, so the format never reads a missing
    // argument. Values the message does not use are ignored by printf: "Disk full" takes neither.
    const std::string first = values.size() > 0 ? values[0] : std::string();
    const std::string second = values.size() > 1 ? values[1] : std::string();
    for (const CoreText& text : kCoreTexts) {
        if (text.code == error->failure_code()) {
            return Format(Tr(text.english), first.c_str(), second.c_str());
        }
    }
    return failure.what();
}

}  // namespace tolvek::cli
