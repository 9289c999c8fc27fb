#pragma once

#include <cstdint>
#include <string>

#include "cli/lesson/draw/lesson_draw.h"
#include "cli/lesson/draw/qso_overs.h"

namespace tolvek::cli {

// What another station on the band keys, one over at a time: its CQ calls, a contest's CQ
// and exchanges, its answers to others and the overs of its ragchews, under a callsign of
// its own. Drawn from its own seed, so a seed gives the same band.
class StationTraffic {
public:
    explicit StationTraffic(std::uint64_t seed);

    // The next over, without a line end.
    std::string Next();

    // Numbers from lowest to highest for the station's own settings, from the same draws.
    std::int64_t Number(std::int64_t lowest, std::int64_t highest) {
        return draw_.Number(lowest, highest);
    }

private:
    LessonDraw draw_;
    QsoOvers qso_;
    std::string call_;
};

}  // namespace tolvek::cli
