#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cli/files/part_names.h"

#include "cli/pipeline/parted_output.h"
#include "synth/jobs/job_events.h"

namespace tolvek::cli {

// The events of a job keyed into parts: where the next file begins, passing every event on to
// the job's own. A file begins at every line that begins with the chapter mark and reads as a
// heading (IsChapterHeading; the line goes to the new file), and at the first word gap after a
// file has reached its length (the gap ends the old file; the new one begins with the
// character after it); a line end or a tab is a word gap where the charset keys it as one.
// Where no word gap comes, a file that is a grace longer than its length ends at the next
// letter gap, and one two graces longer between two elements. No file begins before its
// predecessor holds a sample, and one that would pass its size limit ends at an element's
// boundary.
class PartBreaks final : public JobEvents {
public:
    // An empty mark keys no chapters; a length of 0 samples splits nothing. A part also
    // begins at each of starts (in the order of their bytes), headed by its heading.
    PartBreaks(JobEvents& events, PartedOutput& output, std::string chapter_mark,
               std::int64_t part_length, std::int64_t grace, bool line_ends_are_gaps = false,
               std::vector<PartStart> starts = {});

    void Pump() override { events_.Pump(); }
    bool SteadySettings() const override { return events_.SteadySettings(); }
    void Progress(std::int32_t percent) override { events_.Progress(percent); }
    std::size_t LookAhead() const override;
    void BeforeCharacter(std::span<const std::uint8_t> text) override;
    void BeforeElement(std::int64_t samples) override;

private:
    bool AtChapterMark(std::span<const std::uint8_t> text) const;

    JobEvents& events_;
    PartedOutput& output_;
    std::string mark_;
    std::int64_t part_length_;
    std::int64_t grace_;
    bool line_ends_are_gaps_;
    std::vector<PartStart> starts_;
    std::size_t next_start_ = 0;
    std::uint64_t byte_ = 0;  // of the character about to be keyed
    bool first_ = true;
    std::uint8_t previous_ = 0;
};

}  // namespace tolvek::cli
