/*
 * Gives the fault tests one way to start the sine, string and text jobs, chosen by a JobKind
 * value. Building a runner already writes the text to disk, and each Run then passes the stored
 * text or its path to the matching render function, whose errors reach the caller unchanged.
 */
#include "fault_jobs.h"

#include <utility>

#include "file_bytes.h"
#include "synth/jobs/jobs.h"
#include "synth/tone/tone.h"
#include "temp_dir.h"

namespace tolvek::testing {

std::string JobName(JobKind kind) {
    switch (kind) {
        case JobKind::kSine:
            return "Sine";
        case JobKind::kString:
            return "String";
        case JobKind::kText:
            return "Text";
    }
    return "Unknown";
}

bool IsMorseJob(JobKind kind) {
    return kind != JobKind::kSine;
}

JobRunner::JobRunner(JobKind kind, const test::TempDir& folder, std::string text)
    : kind_(kind), text_(std::move(text)), text_path_(folder.File("keyed.txt")) {
    // Writes the member, because the parameter has already been moved from.
    test::WriteFileBytes(text_path_, text_);
}

void JobRunner::Run(const GeneratorSettings& settings, const std::string& output) const {
    switch (kind_) {
        case JobKind::kSine:
            RenderSineTone(output, settings, [] {});
            return;
        case JobKind::kString:
            RenderString(output, text_, settings);
            return;
        case JobKind::kText:
            RenderTextFile(
                text_path_, output, settings, [] {}, [](std::int32_t) {});
            return;
    }
}

}  // namespace tolvek::testing
