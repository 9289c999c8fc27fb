#include "cli/lesson/draw/contest_exchange.h"

#include "cli/lesson/draw/call_area.h"
#include "cli/lesson/draw/on_air_lists.h"

namespace tolvek::cli {

namespace {

constexpr std::int64_t kHighestSerial = 1999;
constexpr std::int64_t kHighestMember = 3999;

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
            return call + " 5NN " + std::to_string(AreaOf(call).cq_zone);
        case Contest::kArrlDx: {
            // The 48 states and Canada send their own state or province, the rest their power.
            const CallArea area = AreaOf(call);
            return call + " 5NN " +
                   (area.arrl_sections.empty() ? draw.Pick(kPowers)
                                               : draw.Pick(area.arrl_sections));
        }
        case Contest::kSerial:
            return call + " 5NN " + SerialText(draw.Number(1, kHighestSerial));
        case Contest::kCwt:
            break;
    }
    return call + " " + draw.Pick(kOperatorNames) + " " +
           std::to_string(draw.Number(1, kHighestMember));
}

}  // namespace tolvek::cli
