/*
 * Decides, before each character and each element is keyed, whether the current part ends there,
 * and then passes the event on. The decision weighs the samples PartedOutput has counted in the
 * part against the text ahead and the byte before it. The part is ended before the event goes on,
 * so what is keyed next lands in the new one.
 */
#include "cli/pipeline/part_breaks.h"

#include <algorithm>

#include "cli/pipeline/chapter_heading.h"

namespace tolvek::cli {

PartBreaks::PartBreaks(JobEvents& events, PartedOutput& output, std::string chapter_mark,
                       std::int64_t part_length, std::int64_t grace, bool line_ends_are_gaps,
                       std::vector<PartStart> starts)
    : events_(events),
      output_(output),
      mark_(std::move(chapter_mark)),
      part_length_(part_length),
      grace_(grace),
      line_ends_are_gaps_(line_ends_are_gaps),
      starts_(std::move(starts)) {}

std::size_t PartBreaks::LookAhead() const {
    // A chapter's first line names its file.
    const std::size_t heading = mark_.empty() ? 0 : kLongestHeading;
    // The largest need wins, since the mark, the heading and the job's own events all read the
    // same text ahead.
    return std::max({mark_.size(), heading, events_.LookAhead()});
}

bool PartBreaks::AtChapterMark(std::span<const std::uint8_t> text) const {
    return !mark_.empty() && (first_ || previous_ == '\n') && text.size() >= mark_.size() &&
           std::equal(mark_.begin(), mark_.end(), text.begin(),
                      [](char m, std::uint8_t c) { return static_cast<std::uint8_t>(m) == c; }) &&
           IsChapterHeading(text, mark_);
}

void PartBreaks::BeforeCharacter(std::span<const std::uint8_t> text) {
    const std::int64_t samples_in_part = output_.PartSamples();
    const bool after_line_end = line_ends_are_gaps_ && (previous_ == '\n' || previous_ == '\t');
    const bool after_word_gap =
        !first_ && (previous_ == ' ' || previous_ == '\r' || after_line_end);
    // A split waits for the gap to end, so that gaps at the text's end never make a part of
    // silence alone.
    const bool in_gap = !text.empty() && (text.front() == ' ' || text.front() == '\r' ||
                                          text.front() == '\n' || text.front() == '\t');
    // With a length of 1000 samples and a grace of 100, a word gap splits from 1000 on and the
    // start of any character outside a gap from 1100 on.
    const bool long_enough = part_length_ > 0 && !in_gap && samples_in_part >= part_length_;
    const bool overdue = part_length_ > 0 && !in_gap && samples_in_part >= part_length_ + grace_;
    const bool at_mark = AtChapterMark(text);
    const bool at_start = next_start_ < starts_.size() && starts_[next_start_].byte <= byte_;
    if (samples_in_part > 0 &&
        (at_start || at_mark || (after_word_gap && long_enough) || overdue)) {
        output_.NextPart();
    }
    if (at_start) {
        // This comes after NextPart, so the heading goes to the new part. SetHeading keeps the
        // first name given, so a start's heading wins over a chapter line at the same byte.
        output_.SetHeading(starts_[next_start_].heading);
        ++next_start_;
    }
    if (at_mark) {
        output_.SetHeading(ChapterHeading(text));
    }
    ++byte_;
    if (!text.empty()) {
        previous_ = text.front();
    }
    first_ = false;
    events_.BeforeCharacter(text);
}

void PartBreaks::BeforeElement(std::int64_t samples) {
    if (part_length_ > 0 && output_.PartSamples() >= part_length_ + 2 * grace_) {
        output_.NextPart();
    }
    // Checked after the split: when NextPart has just closed the part, there is no file to
    // overflow.
    output_.CheckRoomFor(samples);
    events_.BeforeElement(samples);
}

}  // namespace tolvek::cli
