#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "cli/parts/parted_output.h"
#include "synth/jobs/job_events.h"

namespace tolvek::cli {

// The events of a job keyed into parts: where the next file begins, passing every event on to
// the job's own. A file begins at every line that begins with the chapter mark (the line
// goes to the new file), and at the first word gap after a file has reached its length (the
// gap ends the old file; the new one begins with the character after it). No file begins
// before its predecessor holds a sample.
class PartBreaks final : public JobEvents {
public:
    // An empty mark keys no chapters; a length of 0 samples splits nothing.
    PartBreaks(JobEvents& events, PartedOutput& output, std::string chapter_mark,
               std::int64_t part_length);

    void Pump() override { events_.Pump(); }
    bool SteadySettings() const override { return events_.SteadySettings(); }
    void Progress(std::int32_t percent) override { events_.Progress(percent); }
    std::size_t LookAhead() const override;
    void BeforeCharacter(std::span<const std::uint8_t> text) override;

private:
    bool AtChapterMark(std::span<const std::uint8_t> text) const;

    JobEvents& events_;
    PartedOutput& output_;
    std::string mark_;
    std::int64_t part_length_;
    bool first_ = true;
    std::uint8_t previous_ = 0;
};

}  // namespace tolvek::cli
