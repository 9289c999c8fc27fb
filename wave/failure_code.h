#pragma once

namespace tolvek {

// What went wrong, as a code; the values it carries (noted after it) fill in its text, which
// each edge (the window, the command line's catalogs) takes from a table of its own by code.
enum class FailureCode {
    kWorded,  // put in words by whoever raised it: the one value is the text
    kFileNotFound,
    kPathNotFound,
    kTooManyOpenFiles,
    kAccessDenied,
    kReadBeyondEnd,
    kDiskFull,
    kInvalidNumericInput,
    kOtherIoError,  // the system's error number
    kDivisionByZero,
    kNotAnInteger,  // the text as given
    kWaveTooLarge,
    kNegativeRate,        // the rate
    kRateTooHigh,         // the rate, the highest rate
    kTempoNotPositive,    // the tempo
    kNegativeSineLength,  // the length in seconds
    kOutputIsTextFile,    // the output's path
    kNotARegularFile,     // the path
};

}  // namespace tolvek
