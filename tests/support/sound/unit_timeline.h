#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvek::test {

// The samples cut into units of n: '=' for a unit with any sound in it, '_' for a silent
// one, so that a dit at the start of a text reads "=_". Fails when the samples do not fill
// whole units.
std::string UnitTimeline(const std::vector<std::int16_t>& samples, std::size_t n);

// The timeline that Morse elements written as "-.-." key: each element with its unit of
// silence, then the letter gap.
std::string TimelineOfElements(std::string_view elements);

}  // namespace tolvek::test
