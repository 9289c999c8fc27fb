/*
 * Declares the command line's noise, filter, fading, crash, station and seed options and turns
 * what was parsed into the BandConditions the synthesizer takes. AddBandOptions binds each option
 * to a field of BandOptions, so a parse writes straight into that record and BandConditionsFrom
 * must run after it. The range checks at parse time see one value alone; whether a filter fits the
 * sample rate depends on several, so that is checked only when the conditions are built. Both
 * stages refuse with CLI::ValidationError.
 */
#include "cli/options/band_options.h"

#include <cstdio>
#include <random>
#include <string>

#include "cli/messages/i18n.h"
#include "cli/options/option_checks.h"
#include "synth/band/band_filter.h"

namespace tolvek::cli {

namespace {

// A compile-time constant, fixed before the run's language is known, so each use below passes it
// through Tr.
constexpr const char* kGroup = TrLater("Band conditions");

// Half the rate in hertz, with its half hertz for an odd rate.
std::string HalfRateText(std::int32_t sample_rate) {
    // Integer division drops the half that the suffix puts back: 11025 gives "5512.5", 8000 gives
    // "4000".
    return std::to_string(sample_rate / 2) + (sample_rate % 2 != 0 ? ".5" : "");
}

// The filter's own rule for what it can be made of; its edges then lie above 0 Hz and below
// half the rate.
void CheckFilterFits(const BandConditions& conditions, const GeneratorSettings& settings) {
    const std::int32_t rate = settings.SampleRate;
    // A center of 0 stands for --filter-center not given, which its range from 100 Hz keeps apart
    // from a given one; the filter then sits on the pitch.
    const bool own_center = conditions.center_hz > 0;
    const std::int32_t center = own_center ? conditions.center_hz : settings.Pitch;
    if (BandFilter::Fits(rate, center, conditions.bandwidth_hz)) {
        return;
    }
    const std::string half = HalfRateText(rate);
    // Asks again with a width of 1 Hz to learn which value to blame: if that fits around the same
    // center, the width is what was refused. With --bandwidth 5000 at a rate of 8000, the message
    // names 5000 Hz against 4000 Hz.
    if (BandFilter::Fits(rate, center, 1)) {
        throw CLI::ValidationError(
            "--bandwidth", Format(Tr("the filter's width of %d Hz must be below half the sample "
                                     "rate, %s Hz"),
                                  conditions.bandwidth_hz, half.c_str()));
    }
    // Here even the narrowest filter was refused, so the center is at fault, and the message names
    // the option it came from.
    if (own_center) {
        throw CLI::ValidationError("--filter-center",
                                   Format(Tr("the filter's center of %d Hz must be below half the "
                                             "sample rate, %s Hz"),
                                          center, half.c_str()));
    }
    // The center came from the pitch, so --bandwidth is the band option the user gave; the message
    // points to --filter-center as a way to keep the pitch.
    throw CLI::ValidationError(
        "--bandwidth", Format(Tr("the filter's center, the pitch of %d Hz, must be below half "
                                 "the sample rate, %s Hz; --filter-center sets another"),
                              center, half.c_str()));
}

}  // namespace

// The options keep references to the fields of options, so that record must outlive the command
// and stay where it is.
void AddBandOptions(CLI::App& command, BandOptions& options) {
    command
        .add_option("--noise", options.noise_db,
                    Tr("add white noise at this signal-to-noise ratio in dB (-20 to 40): the "
                       "tone's power while keyed against the power of the noise within "
                       "--bandwidth, or of all of it without a filter"))
        ->type_name("SNR_DB")
        ->check(InDecimalRange(-20.0, 40.0))
        ->group(Tr(kGroup));
    // Kept so that --filter-center can require it: a center without a width would be parsed and
    // then have no filter to move.
    CLI::Option* bandwidth =
        command
            .add_option("--bandwidth", options.bandwidth_hz,
                        Tr("band-limit tone and noise as a receiver's filter would, whose -3 dB "
                           "points lie this far apart in Hz (50 to 5000, below half the sample "
                           "rate), centered on the pitch"))
            ->type_name("HZ")
            ->check(InRange(50, 5000))
            ->group(Tr(kGroup));
    command
        .add_option("--filter-center", options.center_hz,
                    Tr("the filter's center in Hz (100 to 20000, below half the sample rate) "
                       "instead of the pitch"))
        ->type_name("HZ")
        ->check(InRange(100, 20000))
        ->needs(bandwidth)
        ->group(Tr(kGroup));
    // Kept for --fading-period below, which has a default of its own and means nothing without a
    // depth.
    CLI::Option* fading =
        command
            .add_option("--fading", options.fading_db,
                        Tr("let the signal fade slowly between full and this many dB below it "
                           "(0 to 40), as signals on the air do; the noise keeps its level"))
            ->type_name("DB")
            ->check(InDecimalRange(0.0, 40.0))
            ->group(Tr(kGroup));
    command
        .add_option("--fading-period", options.fading_period_s,
                    Tr("the fading's cycle in seconds on average (1 to 120, default 8), each "
                       "cycle 30 percent longer or shorter at random"))
        ->type_name("SECONDS")
        ->check(InDecimalRange(1.0, 120.0))
        ->needs(fading)
        ->group(Tr(kGroup));
    CLI::Option* crashes =
        command
            .add_option("--crashes", options.crashes_per_minute,
                        Tr("add static crashes, this many a minute on average (0 to 600) at "
                           "random times: bursts of noise tens of milliseconds long"))
            ->type_name("PER_MINUTE")
            ->check(InDecimalRange(0.0, 600.0))
            ->group(Tr(kGroup));
    command
        .add_option("--crash-level", options.crash_level_db,
                    Tr("the crashes' level at their peak against the signal's, in dB (-20 to "
                       "20, default 6)"))
        ->type_name("DB")
        ->check(InDecimalRange(-20.0, 20.0))
        ->needs(crashes)
        ->group(Tr(kGroup));
    command
        .add_option("--qrm", options.other_stations,
                    Tr("add this many other stations (0 to 5) keying their own calls and "
                       "exchanges within 600 Hz of the pitch, at their own speeds, levels and "
                       "fists; they are not in a lesson's key"))
        ->type_name("N")
        ->check(InRange(0, 5))
        ->group(Tr(kGroup));
    // Bound to an optional, so that --seed 0 is a seed like any other and not the sign of none
    // given.
    command
        .add_option("--seed", options.seed,
                    Tr("makes the noise, the fading, the crashes, the other stations and a "
                       "practice lesson repeatable: the same seed gives the same bytes "
                       "(default: a fresh seed each run)"))
        ->type_name("N")
        ->check(Unsigned64())
        ->group(Tr(kGroup));
}

// Without --seed each call draws anew, so a caller that needs the same seed in two places must
// keep the first result.
std::uint64_t SeedFrom(const BandOptions& options) {
    if (options.seed) {
        return *options.seed;
    }
    std::random_device device;
    // random_device gives 32 bits a call, so two draws fill the 64. The first is widened before
    // the shift, since shifting a 32-bit value by 32 is undefined.
    return (std::uint64_t{device()} << 32) ^ device();
}

BandConditions BandConditionsFrom(const BandOptions& options, const GeneratorSettings& settings) {
    BandConditions conditions;
    // Tested for presence and not for zero: 0 dB is a valid ratio, with noise as strong as the
    // tone.
    if (options.noise_db) {
        conditions.snr_db = *options.noise_db;
    }
    conditions.bandwidth_hz = options.bandwidth_hz;
    conditions.center_hz = options.center_hz;
    conditions.seed = SeedFrom(options);
    conditions.fading_db = options.fading_db;
    conditions.fading_period_s = options.fading_period_s;
    conditions.crashes_per_minute = options.crashes_per_minute;
    conditions.crash_level_db = options.crash_level_db;
    conditions.other_stations = options.other_stations;
    // A width of 0 means no filter, and then neither the center nor the rate can be wrong for one.
    // Otherwise the check has to come after both fields are filled in, as it reads them from
    // conditions.
    if (conditions.bandwidth_hz > 0) {
        CheckFilterFits(conditions, settings);
    }
    return conditions;
}

}  // namespace tolvek::cli
