#pragma once

#include <array>

namespace tolvek::cli {

// What operators tell each other on the air, in the words they key.

inline constexpr std::array<const char*, 30> kOperatorNames = {
    "BOB",  "JIM", "TOM",   "JOE", "BILL",  "DAVE", "MIKE", "JOHN",   "PETE", "STEVE",
    "HANS", "UWE", "KLAUS", "JAN", "PAOLO", "JOSE", "YURI", "IVAN",   "AKI",  "KEN",
    "ANN",  "SUE", "MARY",  "EVA", "LARS",  "OLE",  "ERIK", "PIERRE", "LUC",  "MARCO",
};

inline constexpr std::array<const char*, 10> kRigs = {
    "IC7300", "K3", "FT991", "TS590", "FT817", "KX2", "IC705", "K4", "FTDX10", "HOMEBREW",
};

inline constexpr std::array<const char*, 8> kAntennas = {
    "DIPOLE", "VERTICAL", "YAGI", "EFHW", "LOOP", "GP", "WINDOM", "LW",
};

// The weathers with the temperatures that go with each, in degrees Celsius.
struct Weather {
    const char* word;
    int coldest;
    int warmest;
};
inline constexpr std::array<Weather, 9> kWeathers = {{
    {"SUNNY", 12, 30},
    {"CLOUDY", 5, 22},
    {"RAIN", 6, 20},
    {"SNOW", 0, 2},
    {"FOG", 2, 14},
    {"WINDY", 4, 20},
    {"CLEAR", 8, 28},
    {"HOT", 30, 38},
    {"COLD", 0, 6},
}};

inline constexpr std::array<const char*, 7> kReports = {
    "599", "589", "579", "569", "559", "549", "449",
};

inline constexpr std::array<const char*, 3> kGreetings = {"GM", "GA", "GE"};

// The powers that stations outside North America send in ARRL DX.
inline constexpr std::array<const char*, 8> kPowers = {
    "100", "KW", "500", "400", "200", "50", "5", "1000",
};

}  // namespace tolvek::cli
