/*
 * Offers the noise, filter and seed options on a command and turns what was parsed into
 * BandConditions. AddBandOptions ties each option to a field of a BandOptions, which CLI11 fills
 * while parsing, so BandConditionsFrom must run afterwards. The option checks see one value at a
 * time; whether the filter's band fits the pitch and sample rate is decided only in
 * BandConditionsFrom.
 */
#include "cli/band_options.h"

#include <cstdio>
#include <random>
#include <string>

#include "cli/i18n.h"
#include "cli/option_checks.h"

namespace tolvek::cli {

namespace {

constexpr const char* kGroup = TrLater("Band conditions");

}  // namespace

// CLI11 keeps references to the fields of options, so that object must outlive the parsing of
// command.
void AddBandOptions(CLI::App& command, BandOptions& options) {
    command
        .add_option("--noise", options.noise_db,
                    Tr("add white noise at this signal-to-noise ratio in dB (-20 to 40): the "
                       "tone's power while keyed against the power of the noise within "
                       "--bandwidth, or of all of it without a filter"))
        ->type_name("SNR_DB")
        ->check(InDecimalRange(-20.0, 40.0))
        ->group(Tr(kGroup));
    CLI::Option* bandwidth =
        command
            .add_option("--bandwidth", options.bandwidth_hz,
                        Tr("band-limit tone and noise as a receiver's filter of this width in "
                           "Hz (50 to 5000) around the pitch would"))
            ->type_name("HZ")
            ->check(InRange(50, 5000))
            ->group(Tr(kGroup));
    // needs() makes the parse fail when a center is given without --bandwidth.
    command
        .add_option("--filter-center", options.center_hz,
                    Tr("the filter's center in Hz (100 to 20000) instead of the pitch"))
        ->type_name("HZ")
        ->check(InRange(100, 20000))
        ->needs(bandwidth)
        ->group(Tr(kGroup));
    command
        .add_option("--seed", options.seed,
                    Tr("makes the noise, and a practice lesson, repeatable: the same seed "
                       "gives the same bytes (default: a fresh seed each run)"))
        ->type_name("N")
        ->check(Unsigned64())
        ->group(Tr(kGroup));
}

// The test is for presence, not value, so a given seed of 0 is used. Otherwise two 32-bit draws
// fill the high and low halves, and each call gives another seed; a caller that needs the same one
// again must keep it.
std::uint64_t SeedFrom(const BandOptions& options) {
    if (options.seed) {
        return *options.seed;
    }
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
}

BandConditions BandConditionsFrom(const BandOptions& options, const GeneratorSettings& settings) {
    BandConditions conditions;
    if (options.noise_db) {
        conditions.snr_db = *options.noise_db;
    }
    conditions.bandwidth_hz = options.bandwidth_hz;
    conditions.center_hz = options.center_hz;
    conditions.seed = SeedFrom(options);
    // A width of 0 means no filter, so there is no band to check.
    if (conditions.bandwidth_hz > 0) {
        const int center = conditions.center_hz > 0 ? conditions.center_hz : settings.Pitch;
        // Twice the edges, so that an odd width stays exact in whole numbers.
        const int low = 2 * center - conditions.bandwidth_hz;
        const int high = 2 * center + conditions.bandwidth_hz;
        // Both sides are doubled, so high is compared with the whole sample rate instead of its
        // half. Center 600 and width 501 give 699 and 1701, the edges 349.5 and 850.5 Hz, which
        // the message rounds outward to 349 and 851. A band that just touches either limit is
        // refused too.
        if (low <= 0 || high >= settings.SampleRate) {
            throw CLI::ValidationError(
                "--bandwidth",
                Format(Tr("the filter's band, %d to %d Hz, must lie above 0 Hz and below "
                          "half the sample rate, %d Hz"),
                       low / 2, (high + 1) / 2, settings.SampleRate / 2));
        }
    }
    return conditions;
}

}  // namespace tolvek::cli
