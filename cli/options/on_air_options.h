#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>

#include "synth/morse/keying_style.h"

namespace tolvek::cli {

// How a transmitter and a hand on the air key, as parsed; nothing given keys a machine's
// clean signal.
struct OnAirOptions {
    std::int32_t chirp_hz = 0;
    std::int32_t fist_percent = 0;
    std::int32_t weight_percent = 0;
};

// Adds --chirp, --fist and --weight to a command that keys.
void AddOnAirOptions(CLI::App& command, OnAirOptions& options);

// The style with the options' chirp, fist and weight; the hand's seed is the run's.
KeyingStyle WithOnAirOptions(KeyingStyle style, const OnAirOptions& options);

}  // namespace tolvek::cli
