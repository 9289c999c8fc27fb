/*
 * Decides byte by byte whether a new file begins. Each BeforeCharacter call tops up a queue, tests
 * its front and drops one byte, so it must be called once per byte to stay in step with the job.
 */
#include "cli/part_breaks.h"

#include <algorithm>

namespace tolvek::cli {

PartBreaks::PartBreaks(const std::string& text_path, std::string chapter_mark,
                       std::int64_t part_length)
    : mark_(std::move(chapter_mark)), part_length_(part_length) {
    text_.Open(text_path);
}

bool PartBreaks::AtChapterMark() const {
    // The size check keeps the comparison inside the queue when the text ends before a whole mark.
    return !mark_.empty() && (first_ || previous_ == '\n') && ahead_.size() >= mark_.size() &&
           std::equal(mark_.begin(), mark_.end(), ahead_.begin(),
                      [](char m, std::uint8_t c) { return static_cast<std::uint8_t>(m) == c; });
}

bool PartBreaks::BeforeCharacter(std::int64_t samples_in_part) {
    while (ahead_.size() < std::max<std::size_t>(mark_.size(), 1) && !text_.AtEnd()) {
        ahead_.push_back(text_.ReadByte());
    }
    const bool after_word_gap = !first_ && (previous_ == ' ' || previous_ == '\r');
    // With a length of 8000, a word gap at 7999 samples does not split.
    const bool long_enough = part_length_ > 0 && samples_in_part >= part_length_;
    const bool begins = samples_in_part > 0 && (AtChapterMark() || (after_word_gap && long_enough));
    if (!ahead_.empty()) {
        previous_ = ahead_.front();
        ahead_.pop_front();
    }
    first_ = false;
    return begins;
}

}  // namespace tolvek::cli
