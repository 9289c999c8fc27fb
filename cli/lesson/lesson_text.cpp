#include "cli/lesson/lesson_text.h"

namespace tolvek::cli {

namespace {

constexpr int kMostSilentInARow = 1000;

}  // namespace

std::string LessonText(const ItemSource& next_item, const KeyedLength& keyed_length,
                       std::int64_t samples, int items_per_line) {
    std::string text;
    std::int64_t keyed = 0;
    int on_line = 0;
    int silent_in_a_row = 0;
    while (keyed < samples || text.empty()) {
        const std::string item = next_item() + " ";
        const std::int64_t length = keyed_length(item, keyed);
        // Items that key into nothing are left out; a source of nothing else ends the lesson.
        if (length <= 0) {
            if (++silent_in_a_row == kMostSilentInARow) {
                break;
            }
            continue;
        }
        silent_in_a_row = 0;
        keyed += length;
        text += item;
        if (++on_line == items_per_line) {
            text += '\n';
            on_line = 0;
        }
    }
    if (on_line > 0) {
        text += '\n';
    }
    return text;
}

}  // namespace tolvek::cli
