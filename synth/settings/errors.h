#pragma once

#include <cstdint>
#include <string>

#include "wave/io_error.h"

namespace tolvek {

// Floating-point division by zero, as met when the sample rate becomes 0 during a tone.
class DivisionByZeroError : public TolvekError {
public:
    DivisionByZeroError();
};

// A text that is not an integer, e.g. in the sample-rate box.
class ConversionError : public TolvekError {
public:
    explicit ConversionError(const std::string& text);
};

// A job that refuses to start or to go on with the settings or paths it was given.
class JobRefusedError : public TolvekError {
public:
    using TolvekError::TolvekError;
};

// A failure after which a Morse job still finishes its file for the samples it holds (a
// valid header, a closed stream), then passes the failure on.
class FileFinishingError : public TolvekError {
public:
    using TolvekError::TolvekError;
};

// A job its caller stopped before its end (the command line at a signal): the file is
// finished for what it holds, a clean end rather than a failure of the file.
class JobStoppedError : public FileFinishingError {
public:
    using FileFinishingError::FileFinishingError;
};

// A Morse file that would pass what the WAV header's 32-bit sizes can describe.
class WaveTooLargeError : public FileFinishingError {
public:
    WaveTooLargeError();
};

// A sample rate below 0 met while a Morse job runs: the file is finished for the samples
// it holds, with the last rate they were keyed at.
class NegativeRateError : public FileFinishingError {
public:
    explicit NegativeRateError(std::int32_t rate);
};

// The text of the error box: the message, with a full stop added when its last
// character sorts after ".".
std::string ErrorBoxText(const std::string& message);

}  // namespace tolvek
