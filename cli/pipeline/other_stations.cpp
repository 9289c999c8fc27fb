#include "cli/pipeline/other_stations.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "cli/lesson/draw/station_traffic.h"
#include "synth/morse/keying_style.h"
#include "synth/morse/morse_keyer.h"

namespace tolvek::cli {

namespace {

// The samples a keyer writes for one character, kept until they are mixed: the tones as they
// come, each silence as its length alone, so that the gaps cost neither memory nor a pass.
class KeyedCharacter final : public SampleSink {
public:
    // A stretch of the over: length samples of silence, or of tone from samples_[first] on.
    struct Run {
        std::int64_t length = 0;
        bool tone = false;
        std::size_t first = 0;
    };

    void WriteSamples(std::span<const std::int16_t> samples) override {
        if (samples.empty()) {
            return;
        }
        if (runs_.empty() || !runs_.back().tone) {
            runs_.push_back({0, true, samples_.size()});
        }
        samples_.insert(samples_.end(), samples.begin(), samples.end());
        runs_.back().length += static_cast<std::int64_t>(samples.size());
    }
    void WriteSilence(std::int64_t count) override {
        if (count <= 0) {
            return;
        }
        if (runs_.empty() || runs_.back().tone) {
            runs_.push_back({0, false, 0});
        }
        runs_.back().length += count;
    }
    const std::vector<Run>& Runs() const noexcept { return runs_; }
    const std::int16_t* Tone(const Run& run) const noexcept { return samples_.data() + run.first; }
    void Clear() noexcept {
        runs_.clear();
        samples_.clear();
    }

private:
    std::vector<Run> runs_;
    std::vector<std::int16_t> samples_;
};

// Each station's own seed, apart from the noise's and the lesson's.
std::uint64_t StationSeed(std::uint64_t seed, std::int32_t index) {
    return (seed ^ 0x0757a710115eedULL) +
           0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(index + 1);
}

constexpr std::size_t kHandBurstBytes = 8 * 1024 * 1024;

}  // namespace

class OtherStations::Station {
public:
    Station(const GeneratorSettings& signal, std::int32_t tempo, std::uint64_t seed)
        : traffic_(seed), settings_(signal) {
        const std::int64_t offset =
            traffic_.Number(60, 600) * (traffic_.Number(0, 1) == 0 ? -1 : 1);
        const std::int64_t highest = std::max<std::int64_t>(100, signal.SampleRate / 2 - 100);
        settings_.Pitch = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(signal.Pitch + offset, 100, highest));
        settings_.Tempo = static_cast<std::int32_t>(
            std::max<std::int64_t>(1, tempo * traffic_.Number(70, 130) / 100));
        gain_ = static_cast<double>(
            std::pow(10.0L, static_cast<long double>(traffic_.Number(-12, 3)) / 20.0L));
        style_.ramp_ms = 5;
        style_.fist_percent = static_cast<std::int32_t>(traffic_.Number(0, 15));
        // Whole milliseconds: a station's tones come in a few hundred lengths, each made once.
        style_.fist_grid_samples = std::max<std::int64_t>(1, signal.SampleRate / 1000);
        style_.fist_seed = static_cast<std::uint64_t>(
            traffic_.Number(0, std::numeric_limits<std::int64_t>::max()));
        silence_ = traffic_.Number(0, 8 * std::int64_t{signal.SampleRate});
        keyer_.emplace(keyed_, settings_, style_, std::numeric_limits<std::int64_t>::max());
        // A fist's tones come in a few hundred lengths: kept, each is made once.
        keyer_->KeepBurstsUpTo(kHandBurstBytes);
    }

    double Peak() const { return gain_ * settings_.Amplitude; }

    void AddTo(std::span<double> values) {
        while (!values.empty()) {
            if (silence_ > 0) {
                const auto n = static_cast<std::size_t>(
                    std::min<std::int64_t>(silence_, static_cast<std::int64_t>(values.size())));
                silence_ -= static_cast<std::int64_t>(n);
                values = values.subspan(n);
                continue;
            }
            const std::vector<KeyedCharacter::Run>& runs = keyed_.Runs();
            if (run_ == runs.size()) {
                KeyNext();
                continue;
            }
            const KeyedCharacter::Run& run = runs[run_];
            const auto n = static_cast<std::size_t>(std::min<std::int64_t>(
                run.length - into_run_, static_cast<std::int64_t>(values.size())));
            if (run.tone) {
                const std::int16_t* tone = keyed_.Tone(run) + into_run_;
                for (std::size_t i = 0; i < n; ++i) {
                    values[i] += gain_ * tone[i];
                }
            }
            into_run_ += static_cast<std::int64_t>(n);
            if (into_run_ == run.length) {
                ++run_;
                into_run_ = 0;
            }
            values = values.subspan(n);
        }
    }

private:
    // Keys the over's next character; after its last, draws the next over and the pause
    // before it.
    void KeyNext() {
        keyed_.Clear();
        run_ = 0;
        into_run_ = 0;
        if (next_ == over_.size()) {
            over_ = traffic_.Next();
            next_ = 0;
            silence_ = traffic_.Number(1 * std::int64_t{settings_.SampleRate},
                                       4 * std::int64_t{settings_.SampleRate});
            return;
        }
        keyer_->KeyCharacter(static_cast<std::uint8_t>(over_[next_++]));
    }

    StationTraffic traffic_;
    GeneratorSettings settings_;
    KeyingStyle style_;
    KeyedCharacter keyed_;
    std::optional<MorseKeyer> keyer_;
    double gain_ = 1;
    std::size_t run_ = 0;
    std::int64_t into_run_ = 0;
    std::int64_t silence_ = 0;
    // The over being keyed, a character at a time as the mix reaches it.
    std::string over_;
    std::size_t next_ = 0;
};

OtherStations::OtherStations(std::int32_t count, const GeneratorSettings& settings,
                             std::int32_t tempo, std::uint64_t seed) {
    for (std::int32_t i = 0; i < count; ++i) {
        stations_.push_back(std::make_unique<Station>(settings, tempo, StationSeed(seed, i)));
        peak_ += stations_.back()->Peak();
    }
}

OtherStations::~OtherStations() = default;

void OtherStations::AddTo(std::span<double> values) {
    for (const std::unique_ptr<Station>& station : stations_) {
        station->AddTo(values);
    }
}

}  // namespace tolvek::cli
