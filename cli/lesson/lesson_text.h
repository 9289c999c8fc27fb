#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tolvek::cli {

// The next item of a lesson: a group, a word or a callsign.
using ItemSource = std::function<std::string()>;

// The samples an item keys into at the lesson's settings where it begins, after the samples
// of the items before it.
using KeyedLength = std::function<std::int64_t(const std::string& item, std::int64_t after)>;

// The items of a lesson as its answer key: each followed by a space, items_per_line to a
// line, each line ended by a line feed after its last space. The space keys the word gap and
// the line feed nothing (or a space where line ends key as spaces), so the text reads easily
// and keys as one stream. Items are added until their sound holds the samples asked for, and
// at least one that keys into sound.
std::string LessonText(const ItemSource& next_item, const KeyedLength& keyed_length,
                       std::int64_t samples, int items_per_line);

}  // namespace tolvek::cli
