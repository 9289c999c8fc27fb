/*
 * Ties error types to their failure codes and texts, and ends the error box's message.
 */
#include "synth/settings/errors.h"

namespace tolvek {

DivisionByZeroError::DivisionByZeroError() : TolvekError(FailureCode::kDivisionByZero, {}) {}

ConversionError::ConversionError(const std::string& text)
    : TolvekError(FailureCode::kNotAnInteger, {text}) {}

WaveTooLargeError::WaveTooLargeError() : FileFinishingError(FailureCode::kWaveTooLarge, {}) {}

NegativeRateError::NegativeRateError(std::int32_t rate)
    : FileFinishingError(FailureCode::kNegativeRate, {std::to_string(rate)}) {}

std::string ErrorBoxText(const std::string& message) {
    // Without the cast a byte from 0x80 up could be negative; with it, a message ending in a UTF-8
    // letter gets its stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

}  // namespace tolvek
