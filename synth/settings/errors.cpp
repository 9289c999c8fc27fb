#include "synth/settings/errors.h"

namespace tolvek {

DivisionByZeroError::DivisionByZeroError() : TolvekError("Gleitkommadivision durch Null") {}

ConversionError::ConversionError(const std::string& text)
    : TolvekError("'" + text + "' ist kein gültiger Integerwert") {}

WaveTooLargeError::WaveTooLargeError()
    : FileFinishingError("Die Wave-Datei würde größer als 4 GB werden") {}

std::string NegativeRateMessage(std::int32_t rate) {
    return "Die Abtastrate " + std::to_string(rate) + " ist negativ";
}

NegativeRateError::NegativeRateError(std::int32_t rate)
    : FileFinishingError(NegativeRateMessage(rate)) {}

std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

}  // namespace tolvek
