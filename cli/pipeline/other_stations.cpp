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

// The samples a keyer writes, kept until they are mixed.
class KeyedBuffer final : public SampleSink {
public:
    void WriteSamples(std::span<const std::int16_t> samples) override {
        samples_.insert(samples_.end(), samples.begin(), samples.end());
    }
    void WriteSilence(std::int64_t count) override {
        samples_.resize(samples_.size() +
                        static_cast<std::size_t>(std::max<std::int64_t>(0, count)));
    }
    const std::vector<std::int16_t>& Samples() const noexcept { return samples_; }
    void Clear() noexcept { samples_.clear(); }

private:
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
        keyer_.emplace(buffer_, settings_, style_, std::numeric_limits<std::int64_t>::max());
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
            const std::vector<std::int16_t>& keyed = buffer_.Samples();
            if (read_ == keyed.size()) {
                KeyNextOver();
                continue;
            }
            const std::size_t n = std::min(values.size(), keyed.size() - read_);
            for (std::size_t i = 0; i < n; ++i) {
                values[i] += gain_ * keyed[read_ + i];
            }
            read_ += n;
            values = values.subspan(n);
        }
    }

private:
    void KeyNextOver() {
        buffer_.Clear();
        read_ = 0;
        for (const char c : traffic_.Next()) {
            keyer_->KeyCharacter(static_cast<std::uint8_t>(c));
        }
        silence_ = traffic_.Number(1 * std::int64_t{settings_.SampleRate},
                                   4 * std::int64_t{settings_.SampleRate});
    }

    StationTraffic traffic_;
    GeneratorSettings settings_;
    KeyingStyle style_;
    KeyedBuffer buffer_;
    std::optional<MorseKeyer> keyer_;
    double gain_ = 1;
    std::size_t read_ = 0;
    std::int64_t silence_ = 0;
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
