#pragma once

#include <cstdint>
#include <string_view>

namespace tolvek {

// The integer value of the sample-rate box's text: leading spaces, then a decimal number
// with an optional sign, or a hexadecimal one after "$", "x", "X", "0x" or "0X" (taken as
// 32-bit two's complement). Anything else raises ConversionError.
std::int32_t SampleRateFromText(std::string_view text);

}  // namespace tolvek
