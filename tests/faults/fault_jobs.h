#pragma once

#include <ostream>
#include <string>

#include "synth/settings/generator_settings.h"
#include "temp_dir.h"

namespace tolvek::testing {

enum class JobKind { kSine, kString, kText };

std::string JobName(JobKind kind);

// Lets test names and failure reports name the job.
inline void PrintTo(JobKind kind, std::ostream* out) {
    *out << JobName(kind);
}

// Whether the job's file starts with the provisional header and gets its real one last.
bool IsMorseJob(JobKind kind);

// One of the three jobs with its text: the string job keys it directly, the text job from a
// file written beside the output when the runner is made (so that a later descriptor or
// size limit does not hit the test's own preparation).
class JobRunner {
public:
    JobRunner(JobKind kind, const test::TempDir& folder, std::string text);

    void Run(const GeneratorSettings& settings, const std::string& output) const;

    JobKind kind() const noexcept { return kind_; }
    const std::string& text_path() const noexcept { return text_path_; }

private:
    JobKind kind_;
    std::string text_;
    std::string text_path_;
};

}  // namespace tolvek::testing
