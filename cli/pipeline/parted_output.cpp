/*
 * Passes one stream of samples to a succession of outputs got from the maker, one per part. Begin
 * opens the first part, NextPart closes the current one, and the next write opens another through
 * Take. Between parts part_ is null while parts_ still counts the closed one, and PartNumber
 * relies on that. Finish closes the last part and then settles the numbers in the names.
 */
#include "cli/pipeline/parted_output.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "synth/jobs/output_path.h"
#include "synth/settings/errors.h"
#include "wave/io_error.h"

namespace tolvek::cli {

namespace {

int DigitsOf(int n) {
    int digits = 1;
    for (; n >= 10; n /= 10) {
        ++digits;
    }
    return digits;
}

}  // namespace

PartedOutput::PartedOutput(std::string path, OutputMaker make, bool makes_files,
                           std::function<void()> settle)
    : path_(std::move(path)),
      make_(std::move(make)),
      makes_files_(makes_files),
      settle_(std::move(settle)) {}

// The first part is made at once, before any sample, so even a text that keys nothing has its
// file. The rate must be stored first, because BeginPart hands it to each part.
SampleSink& PartedOutput::Begin(std::int32_t sample_rate, std::optional<std::int64_t> /*length*/) {
    sample_rate_ = sample_rate;
    BeginPart();
    return *this;
}

void PartedOutput::Finish(std::int64_t /*sample_count*/, std::int32_t sample_rate,
                          JobEnding ending) {
    FinishPart(sample_rate, ending);
    if (makes_files_) {
        WidenNumbers();
    }
}

void PartedOutput::NextPart() {
    FinishPart(sample_rate_, JobEnding::kDone);
}

void PartedOutput::SetHeading(std::string heading) {
    if (part_samples_ > 0 && part_) {
        return;
    }
    // With three parts closed and none open, PartNumber is 4 and the heading goes to index 3,
    // ahead of the part itself. If no sample follows, that entry stays without a part.
    const auto index = static_cast<std::size_t>(PartNumber() - 1);
    if (headings_.size() <= index) {
        headings_.resize(index + 1);
    }
    if (headings_[index].empty()) {
        headings_[index] = std::move(heading);
    }
}

void PartedOutput::BeginPart() {
    ++parts_;
    part_samples_ = 0;
    if (headings_.size() < static_cast<std::size_t>(parts_)) {
        headings_.resize(static_cast<std::size_t>(parts_));
    }
    part_ = make_(PartPath(path_, parts_, kNarrowestPartNumber));
    sink_ = &part_->Begin(sample_rate_, std::nullopt);
}

void PartedOutput::FinishPart(std::int32_t sample_rate, JobEnding ending) {
    if (part_) {
        sink_ = nullptr;
        // The part is taken out of part_ before it is finished, so a Finish that throws cannot be
        // repeated on it. A second call finds no part and adds no length.
        const std::unique_ptr<JobOutput> part = std::move(part_);
        lengths_.push_back(part_samples_);
        part->Finish(part_samples_, sample_rate, ending);
        part_samples_ = 0;
    }
}

std::string PartedOutput::FinishedPartPath(int number) const {
    return PartPath(path_, number, std::max(DigitsOf(parts_), kNarrowestPartNumber));
}

void PartedOutput::CheckRoomFor(std::int64_t samples) const {
    // A part may be filled to its limit exactly. Without an open part there is nothing to check,
    // as Take tests the new one.
    if (part_ && part_samples_ + samples > part_->SampleLimit()) {
        throw WaveTooLargeError();
    }
}

void PartedOutput::Take(std::int64_t count) {
    // The next file is made at its first sample, so that a text that ends in silent bytes
    // after a break leaves no empty file.
    if (!part_) {
        BeginPart();
    }
    if (part_samples_ + count > part_->SampleLimit()) {
        throw WaveTooLargeError();
    }
}

void PartedOutput::WriteSamples(std::span<const std::int16_t> samples) {
    const auto count = static_cast<std::int64_t>(samples.size());
    if (count == 0) {
        return;
    }
    Take(count);
    sink_->WriteSamples(samples);
    part_samples_ += count;
}

void PartedOutput::WriteSilence(std::int64_t count) {
    if (count <= 0) {
        return;
    }
    Take(count);
    sink_->WriteSilence(count);
    part_samples_ += count;
}

void PartedOutput::WidenNumbers() const {
    const int width = DigitsOf(parts_);
    if (width <= kNarrowestPartNumber) {
        return;
    }
    if (settle_) {
        settle_();
    }
    for (int number = 1; number <= parts_; ++number) {
        // With 120 parts, 01 to 99 become 001 to 099, while 100 to 120 already have their full
        // width.
        if (DigitsOf(number) < width) {
            const std::string narrow = PartPath(path_, number, std::max(DigitsOf(number), 2));
            if (std::rename(narrow.c_str(), PartPath(path_, number, width).c_str()) != 0) {
                ThrowIoErrorFromErrno(narrow);
            }
        }
    }
}

}  // namespace tolvek::cli
