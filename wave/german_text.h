#pragma once

#include <exception>
#include <string>
#include <vector>

#include "wave/failure_code.h"

namespace tolvek {

// The window's German text of a failure: its code's row with the values put in.
std::string GermanText(FailureCode code, const std::vector<std::string>& values);

// The German text of a failure the program raised, or what() of any other exception.
std::string GermanText(const std::exception& failure);

}  // namespace tolvek
