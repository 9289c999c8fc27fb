#include "cli/lesson/draw/contest_exchange.h"

#include "cli/lesson/draw/on_air_lists.h"

namespace tolvek::cli {

namespace {

constexpr std::int64_t kHighestZone = 40;
constexpr std::int64_t kHighestSerial = 1999;
constexpr std::int64_t kHighestMember = 3999;

// Whether a call is from the United States or Canada, whose stations send their state.
bool IsNorthAmerican(const std::string& call) {
    return call[0] == 'K' || call[0] == 'W' || call[0] == 'N' || call.starts_with("AA") ||
           call.starts_with("VE");
}

// A serial as contest loggers send it, padded to three digits: 7 is 007.
std::string SerialText(std::int64_t serial) {
    std::string text = std::to_string(serial);
    return std::string(text.size() < 3 ? 3 - text.size() : 0, '0') + text;
}

}  // namespace

std::string ContestExchange(Contest contest, LessonDraw& draw) {
    const std::string call = draw.Callsign();
    switch (contest) {
        case Contest::kCqww:
            return call + " 5NN " + std::to_string(draw.Number(1, kHighestZone));
        case Contest::kArrlDx:
            return call + " 5NN " +
                   (IsNorthAmerican(call) ? draw.Pick(kStatesAndProvinces) : draw.Pick(kPowers));
        case Contest::kSerial:
            return call + " 5NN " + SerialText(draw.Number(1, kHighestSerial));
        case Contest::kCwt:
            break;
    }
    return call + " " + draw.Pick(kOperatorNames) + " " +
           std::to_string(draw.Number(1, kHighestMember));
}

}  // namespace tolvek::cli
