/*
 * Adds the options that make keyed Morse sound like a real transmitter and hand, and copies their
 * parsed values into a keying style. CLI11 writes through references to the fields of the
 * OnAirOptions passed in, so that object must outlive parsing. The ranges are checked only while
 * parsing; the copy takes the numbers as they are.
 */
#include "cli/options/on_air_options.h"

#include "cli/messages/i18n.h"
#include "cli/options/option_checks.h"

namespace tolvek::cli {

namespace {

// Kept untranslated because a constant is fixed before the run's language is known; each use
// passes it through Tr.
constexpr const char* kGroup = TrLater("On the air");

}  // namespace

void AddOnAirOptions(CLI::App& command, OnAirOptions& options) {
    command
        .add_option("--chirp", options.chirp_hz,
                    Tr("a drifting transmitter: every dit and dah starts HZ off the pitch (-300 "
                       "to 300, below 0 under it) and settles within about 10 ms, its phase "
                       "running on without a step; e.g. --chirp 80"))
        ->type_name("HZ")
        ->check(InRange(-300, 300))
        ->group(Tr(kGroup));
    command
        .add_option("--fist", options.fist_percent,
                    Tr("a human fist: every dit, dah and gap longer or shorter by a random "
                       "factor of this standard deviation in percent (0 to 30), the dah/dit "
                       "ratio and the gaps between letters and words drifting as a hand's do; "
                       "--seed repeats it"))
        ->type_name("PERCENT")
        ->check(InRange(0, 30))
        ->group(Tr(kGroup));
    // At 50 a dit of 1 unit lasts 1.5 and the 1-unit gap after it 0.5; at -50 the two swap, and
    // the sum stays 2.
    command
        .add_option("--weight", options.weight_percent,
                    Tr("a keyer's weight: every dit and dah longer by PERCENT of a unit (-50 to "
                       "50, below 0 shorter), the gap after it as much shorter, so that the "
                       "timing as a whole stays"))
        ->type_name("PERCENT")
        ->check(InRange(-50, 50))
        ->group(Tr(kGroup));
}

// The style comes by value, so the caller's own is untouched. Options not given overwrite these
// fields too, with 0.
KeyingStyle WithOnAirOptions(KeyingStyle style, const OnAirOptions& options) {
    style.chirp_hz = options.chirp_hz;
    style.fist_percent = options.fist_percent;
    style.weight_percent = options.weight_percent;
    return style;
}

}  // namespace tolvek::cli
