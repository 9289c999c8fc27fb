/*
 * Scripts whole contacts between two drawn stations and hands them out one over at a time.
 * BeginContact fills the list of overs from both stations' details, and Next walks through it,
 * starting another contact once the list is used up.
 */
#include "cli/lesson/draw/qso_overs.h"

#include "cli/lesson/draw/call_area.h"
#include "cli/lesson/draw/on_air_lists.h"

namespace tolvek::cli {

namespace {

// What one station tells of itself.
struct Station {
    std::string call;
    std::string name;
    std::string town;
    std::string rig;
    std::string antenna;
    std::string weather;
};

// Draws one detail per statement, which fixes the order of the draws for a seed. The callsign must
// come before the town, whose list is chosen by it.
Station DrawStation(LessonDraw& draw) {
    Station station;
    station.call = draw.Callsign();
    station.name = draw.Pick(kOperatorNames);
    station.town = draw.Pick(AreaOf(station.call).towns);
    station.rig = draw.Pick(kRigs);
    station.antenna = draw.Pick(kAntennas);
    // The word is drawn first because it sets the range of the temperature: SNOW allows only 0 to
    // 2, as in SNOW 1C.
    const Weather& weather =
        kWeathers[draw.Index(kWeathers.size(), [](std::size_t k) { return kWeathers[k].word; })];
    station.weather = std::string(weather.word) + " " +
                      std::to_string(draw.Number(weather.coldest, weather.warmest)) + "C";
    return station;
}

}  // namespace

std::string QsoOvers::Next() {
    // Also true on the first call, when the list is empty and next_ is 0.
    if (next_ == overs_.size()) {
        BeginContact();
    }
    return overs_[next_++];
}

void QsoOvers::BeginContact() {
    const Station a = DrawStation(draw_);
    const Station b = DrawStation(draw_);
    const std::string greeting = draw_.Pick(kGreetings);
    const std::string a_hears = draw_.Pick(kReports);
    const std::string b_hears = draw_.Pick(kReports);
    // The station addressed comes first, so a_de heads what b sends and b_de what a sends.
    // Likewise a_hears is the report that b gives to a.
    const std::string a_de = a.call + " DE " + b.call;
    const std::string b_de = b.call + " DE " + a.call;
    overs_ = {
        "CQ CQ CQ DE " + a.call + " " + a.call + " K",
        a.call + " DE " + b.call + " " + b.call + " K",
        b_de + " = " + greeting + " ES TNX FER CALL = UR RST " + b_hears + " " + b_hears +
            " = NAME " + a.name + " " + a.name + " = QTH " + a.town + " " + a.town + " = HW? " +
            b_de + " KN",
        a_de + " = R R FB " + a.name + " = UR RST " + a_hears + " = NAME " + b.name + " = QTH " +
            b.town + " = RIG " + b.rig + " ES ANT " + b.antenna + " = WX " + b.weather + " = " +
            a_de + " KN",
        b_de + " = TNX " + b.name + " = RIG " + a.rig + " ES ANT " + a.antenna + " = WX " +
            a.weather + " = 73 ES GL " + b_de + " SK",
        a_de + " = TNX QSO " + a.name + " 73 " + a_de + " SK",
    };
    // Without this next_ would still stand at the old list's end, and Next would read past the new
    // one.
    next_ = 0;
}

}  // namespace tolvek::cli
