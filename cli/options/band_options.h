#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>

#include "synth/band/band_conditions.h"
#include "synth/settings/generator_settings.h"

namespace tolvek::cli {

// The band-condition options as parsed; nothing given adds nothing to the sound.
struct BandOptions {
    std::optional<double> noise_db;
    std::int32_t bandwidth_hz = 0;
    std::int32_t center_hz = 0;
    std::optional<std::uint64_t> seed;
    double fading_db = 0;
    double fading_period_s = 8;
    double crashes_per_minute = 0;
    double crash_level_db = 6;
    std::int32_t other_stations = 0;
};

// Adds --noise, --bandwidth, --filter-center, --fading, --fading-period, --crashes,
// --crash-level, --qrm and --seed to a command that keys.
void AddBandOptions(CLI::App& command, BandOptions& options);

// The conditions for the settings' pitch and rate, with a fresh seed when none was given.
// Raises CLI::ValidationError for a filter that cannot be made at the rate (BandFilter::Fits).
BandConditions BandConditionsFrom(const BandOptions& options, const GeneratorSettings& settings);

// The seed --seed gave, or a fresh one from the system's random source.
std::uint64_t SeedFrom(const BandOptions& options);

}  // namespace tolvek::cli
