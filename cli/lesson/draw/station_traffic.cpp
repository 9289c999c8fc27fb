/*
 * Gives each of five kinds of over an equal chance, all under one callsign kept for the object's
 * life.
 */
#include "cli/lesson/draw/station_traffic.h"

#include "cli/lesson/draw/contest_exchange.h"

namespace tolvek::cli {

// Members are built in declaration order: draw_ must come first, as qso_ refers to it and call_ is
// drawn from it.
StationTraffic::StationTraffic(std::uint64_t seed)
    : draw_(seed), qso_(draw_), call_(draw_.Callsign()) {}

std::string StationTraffic::Next() {
    switch (draw_.Number(0, 4)) {
        case 0:
            return "CQ CQ DE " + call_ + " " + call_ + " K";
        case 1:
            return "CQ TEST " + call_ + " " + call_;
        case 2:
            return "TU " + ContestExchange(Contest::kCqww, draw_);
        case 3:
            return draw_.Callsign() + " DE " + call_ + " 5NN TU";
        default:
            return qso_.Next();
    }
}

}  // namespace tolvek::cli
