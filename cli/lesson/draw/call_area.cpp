/*
 * Finds a callsign's zone, sections and towns in constant tables. AreaOf splits the call at its
 * last digit and tries the prefixes whose area depends on more than the prefix table: United
 * States, Canada, Russia and Australia. What is left goes to AreaOfCountry, which looks at the
 * prefix alone. The spans in a result point into these tables, so they stay valid after the call
 * and own nothing.
 */
#include "cli/lesson/draw/call_area.h"

#include <algorithm>
#include <array>

namespace tolvek::cli {

namespace {

template <std::size_t N>
using Names = std::array<const char*, N>;

// The United States' call districts, 0 to 9: their zone, their states and a town or two.
constexpr std::array<int, 10> kUsZones = {4, 5, 5, 5, 5, 4, 3, 3, 5, 4};
constexpr Names<7> kUs0 = {"CO", "IA", "KS", "MN", "MO", "NE", "ND"};
constexpr Names<6> kUs1 = {"ME", "NH", "VT", "MA", "RI", "CT"};
constexpr Names<2> kUs2 = {"NY", "NJ"};
constexpr Names<3> kUs3 = {"PA", "DE", "MD"};
constexpr Names<8> kUs4 = {"AL", "FL", "GA", "KY", "NC", "SC", "TN", "VA"};
constexpr Names<6> kUs5 = {"AR", "LA", "MS", "NM", "OK", "TX"};
constexpr Names<1> kUs6 = {"CA"};
constexpr Names<8> kUs7 = {"AZ", "ID", "MT", "NV", "OR", "UT", "WA", "WY"};
constexpr Names<3> kUs8 = {"MI", "OH", "WV"};
constexpr Names<3> kUs9 = {"IL", "IN", "WI"};
// The lists differ in length, and spans give them one type. The index is the district digit, as in
// kUsZones and kUsTowns, so the three must keep the same order: digit 6 gives zone 3, CA, and
// FRESNO or SACRAMENTO.
constexpr std::array<std::span<const char* const>, 10> kUsStates = {kUs0, kUs1, kUs2, kUs3, kUs4,
                                                                    kUs5, kUs6, kUs7, kUs8, kUs9};
constexpr std::array<Names<2>, 10> kUsTowns = {{
    {"DENVER", "OMAHA"},
    {"BOSTON", "HARTFORD"},
    {"ALBANY", "NEWARK"},
    {"PITTSBURGH", "BALTIMORE"},
    {"ATLANTA", "NASHVILLE"},
    {"DALLAS", "HOUSTON"},
    {"FRESNO", "SACRAMENTO"},
    {"SEATTLE", "PHOENIX"},
    {"DETROIT", "CLEVELAND"},
    {"CHICAGO", "MILWAUKEE"},
}};

// Alaska, Hawaii and Puerto Rico (KL7, KH6, KP4 and their kin) are DX in ARRL DX.
constexpr Names<2> kAlaska = {"ANCHORAGE", "JUNEAU"};
constexpr Names<2> kHawaii = {"HONOLULU", "HILO"};
constexpr Names<2> kPuertoRico = {"PONCE", "MAYAGUEZ"};

// Canada's call districts, VE0 to VE9 (VE0, at sea, with Nova Scotia): zone, province, towns.
constexpr std::array<int, 10> kCanadaZones = {5, 5, 5, 4, 4, 4, 4, 3, 1, 5};
// One province a digit, still held as an array so that it converts to the same span as a list of
// states. VE3 gives zone 4, ON, and TORONTO or OTTAWA.
constexpr std::array<Names<1>, 10> kProvinces = {
    {{"NS"}, {"NS"}, {"QC"}, {"ON"}, {"MB"}, {"SK"}, {"AB"}, {"BC"}, {"NT"}, {"NB"}}};
constexpr std::array<Names<2>, 10> kCanadaTowns = {{
    {"HALIFAX", "SYDNEY"},
    {"HALIFAX", "TRURO"},
    {"MONTREAL", "QUEBEC"},
    {"TORONTO", "OTTAWA"},
    {"WINNIPEG", "BRANDON"},
    {"REGINA", "SASKATOON"},
    {"CALGARY", "EDMONTON"},
    {"VANCOUVER", "VICTORIA"},
    {"YELLOWKNIFE", "INUVIK"},
    {"MONCTON", "FREDERICTON"},
}};

// The other prefixes LessonDraw makes: their zone and towns.
struct Country {
    // All that stands before the region digit, which may itself hold a digit: S51AB has the prefix
    // S5 and the region 1.
    std::string_view prefix;
    int cq_zone;
    Names<2> towns;
};
// The first entry doubles as the fallback of AreaOfCountry, so G must stay in front. The array
// size must match the number of entries: a larger one would add entries with an empty prefix and
// no towns.
constexpr std::array<Country, 33> kCountries = {{
    {"G", 14, {"LONDON", "LEEDS"}},       {"M", 14, {"MANCHESTER", "BRISTOL"}},
    {"F", 14, {"PARIS", "LYON"}},         {"I", 15, {"ROME", "MILAN"}},
    {"DL", 14, {"BERLIN", "MUNICH"}},     {"DK", 14, {"HAMBURG", "COLOGNE"}},
    {"DJ", 14, {"BREMEN", "DRESDEN"}},    {"DO", 14, {"LEIPZIG", "HANOVER"}},
    {"DB", 14, {"STUTTGART", "KIEL"}},    {"OE", 15, {"VIENNA", "GRAZ"}},
    {"HB", 14, {"ZURICH", "BERN"}},       {"PA", 14, {"AMSTERDAM", "UTRECHT"}},
    {"ON", 14, {"BRUSSELS", "GHENT"}},    {"OK", 15, {"PRAGUE", "BRNO"}},
    {"OM", 15, {"BRATISLAVA", "KOSICE"}}, {"SP", 15, {"WARSAW", "KRAKOW"}},
    {"OH", 15, {"HELSINKI", "TAMPERE"}},  {"SM", 14, {"STOCKHOLM", "MALMO"}},
    {"LA", 14, {"OSLO", "BERGEN"}},       {"OZ", 14, {"COPENHAGEN", "AARHUS"}},
    {"EA", 14, {"MADRID", "SEVILLE"}},    {"CT", 14, {"LISBON", "PORTO"}},
    {"YO", 20, {"BUCHAREST", "CLUJ"}},    {"LZ", 20, {"SOFIA", "VARNA"}},
    {"HA", 15, {"BUDAPEST", "DEBRECEN"}}, {"S5", 15, {"LJUBLJANA", "MARIBOR"}},
    {"9A", 15, {"ZAGREB", "SPLIT"}},      {"UR", 16, {"KYIV", "LVIV"}},
    {"JA", 25, {"TOKYO", "OSAKA"}},       {"ZL", 32, {"AUCKLAND", "WELLINGTON"}},
    {"PY", 11, {"CURITIBA", "RECIFE"}},   {"LU", 13, {"CORDOBA", "ROSARIO"}},
    {"EI", 14, {"DUBLIN", "CORK"}},
}};

// Russia by its digit: Europe (1 to 7), then Asia, west to east (9, 8, 0).
constexpr Names<2> kEuropeanRussia = {"MOSCOW", "KAZAN"};
constexpr Names<1> kUrals = {"YEKATERINBURG"};
constexpr Names<1> kSiberia = {"NOVOSIBIRSK"};
constexpr Names<1> kFarEast = {"VLADIVOSTOK"};

// Australia: VK6 and VK8 in zone 29, the rest in 30.
constexpr Names<2> kWestAustralia = {"PERTH", "DARWIN"};
constexpr Names<2> kEastAustralia = {"SYDNEY", "MELBOURNE"};

// An empty list is what makes ContestExchange send a power instead of a section.
constexpr std::span<const char* const> kNoSections;

bool Among(char letter, std::string_view letters) {
    return letters.find(letter) != std::string_view::npos;
}

// Tries the whole prefix, then its first letter, then falls back to the first entry: GW is not
// listed, so G gives zone 14, and IT gives zone 15 through I.
CallArea AreaOfCountry(std::string_view prefix) {
    const auto named = [&](std::string_view name) {
        return std::find_if(kCountries.begin(), kCountries.end(),
                            [&](const Country& country) { return country.prefix == name; });
    };
    auto country = named(prefix);
    // A one-letter prefix with a second letter (GW, FR, IT) is counted with its first.
    if (country == kCountries.end()) {
        // For an empty prefix substr gives an empty view rather than an error, so the search fails
        // again and the fallback applies.
        country = named(prefix.substr(0, 1));
    }
    const Country& found = country != kCountries.end() ? *country : kCountries.front();
    return {found.cq_zone, kNoSections, found.towns};
}

}  // namespace

CallArea AreaOf(std::string_view call) {
    // The suffix is letters alone: the last digit is the region's, and the prefix is before it.
    const std::size_t at = call.find_last_of("0123456789");
    // The search finds nothing but 0 to 9, so the digit is a valid index into the tables of ten.
    // VE3ABC gives digit 3 and prefix VE; a call without a digit gives 0 and an empty prefix,
    // which ends at the fallback.
    const int digit = at == std::string_view::npos ? 0 : call[at] - '0';
    const std::string_view prefix = call.substr(0, at == std::string_view::npos ? 0 : at);
    // K, W and N count with whatever follows them, but of the prefixes in A only AA does.
    if (!prefix.empty() && (Among(prefix[0], "KWN") || prefix == "AA")) {
        const char second = prefix.size() > 1 ? prefix[1] : ' ';
        // The second letter must be looked at before the district tables: KL7 would otherwise be
        // taken for district 7 and get a western state. The digit plays no part in these three
        // areas.
        if (second == 'L') {
            return {1, kNoSections, kAlaska};
        }
        if (second == 'H') {
            return {31, kNoSections, kHawaii};
        }
        if (second == 'P') {
            return {8, kNoSections, kPuertoRico};
        }
        // Other second letters change nothing: WB2 is district 2, with zone 5, NY or NJ, and
        // ALBANY or NEWARK.
        return {kUsZones[digit], kUsStates[digit], kUsTowns[digit]};
    }
    if (prefix == "VE") {
        return {kCanadaZones[digit], kProvinces[digit], kCanadaTowns[digit]};
    }
    if (prefix == "UA") {
        switch (digit) {
            case 9:
                return {17, kNoSections, kUrals};
            case 8:
                return {18, kNoSections, kSiberia};
            // A real 0 in the call: one without a digit has an empty prefix and does not get here.
            case 0:
                return {19, kNoSections, kFarEast};
            default:
                return {16, kNoSections, kEuropeanRussia};
        }
    }
    if (prefix == "VK") {
        return digit == 6 || digit == 8 ? CallArea{29, kNoSections, kWestAustralia}
                                        : CallArea{30, kNoSections, kEastAustralia};
    }
    // The digit is dropped here, so JA1 and JA8 give the same area.
    return AreaOfCountry(prefix);
}

}  // namespace tolvek::cli
