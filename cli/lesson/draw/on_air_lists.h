#pragma once

#include <array>

namespace tolvek::cli {

// What operators tell each other on the air, in the words they key.

inline constexpr std::array<const char*, 30> kOperatorNames = {
    "BOB",  "JIM", "TOM",   "JOE", "BILL",  "DAVE", "MIKE", "JOHN",   "PETE", "STEVE",
    "HANS", "UWE", "KLAUS", "JAN", "PAOLO", "JOSE", "YURI", "IVAN",   "AKI",  "KEN",
    "ANN",  "SUE", "MARY",  "EVA", "LARS",  "OLE",  "ERIK", "PIERRE", "LUC",  "MARCO",
};

inline constexpr std::array<const char*, 24> kTowns = {
    "BERLIN", "MUNICH", "HAMBURG", "VIENNA", "ZURICH", "PARIS",  "LONDON", "MADRID",
    "ROME",   "OSLO",   "PRAGUE",  "WARSAW", "DENVER", "BOSTON", "DALLAS", "TORONTO",
    "TOKYO",  "SYDNEY", "DUBLIN",  "LISBON", "BERN",   "GRAZ",   "BREMEN", "LEIPZIG",
};

inline constexpr std::array<const char*, 10> kRigs = {
    "IC7300", "K3", "FT991", "TS590", "FT817", "KX2", "IC705", "K4", "FTDX10", "HOMEBREW",
};

inline constexpr std::array<const char*, 8> kAntennas = {
    "DIPOLE", "VERTICAL", "YAGI", "EFHW", "LOOP", "GP", "WINDOM", "LW",
};

inline constexpr std::array<const char*, 9> kWeathers = {
    "SUNNY", "CLOUDY", "RAIN", "SNOW", "FOG", "WINDY", "CLEAR", "HOT", "COLD",
};

inline constexpr std::array<const char*, 7> kReports = {
    "599", "589", "579", "569", "559", "549", "449",
};

inline constexpr std::array<const char*, 3> kGreetings = {"GM", "GA", "GE"};

// The states of the United States and the provinces of Canada, as ARRL DX asks of them.
inline constexpr std::array<const char*, 60> kStatesAndProvinces = {
    "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID", "IL", "IN", "IA",
    "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ",
    "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT",
    "VA", "WA", "WV", "WI", "WY", "ON", "QC", "BC", "AB", "MB", "SK", "NS", "NB", "NL", "PE",
};

// The powers that stations outside North America send in ARRL DX.
inline constexpr std::array<const char*, 8> kPowers = {
    "100", "KW", "500", "400", "200", "50", "5", "1000",
};

}  // namespace tolvek::cli
