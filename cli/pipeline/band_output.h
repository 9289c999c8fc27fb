#pragma once

#include <cstdint>
#include <optional>

#include "cli/pipeline/other_stations.h"
#include "cli/process/signals_blocked.h"
#include "synth/band/band_conditions.h"
#include "synth/band/band_sink.h"
#include "synth/jobs/job_output.h"
#include "synth/settings/generator_settings.h"

namespace tolvek::cli {

// An output whose samples pass the band conditions first; it hands the output's own sink on
// untouched when they add nothing, so the defaults keep the window's bytes.
class BandOutput final : public JobOutput {
public:
    BandOutput(JobOutput& output, const BandConditions& conditions,
               const GeneratorSettings& settings)
        : output_(output), conditions_(conditions), settings_(settings) {}

    SampleSink& Begin(std::int32_t sample_rate, std::optional<std::int64_t> length) override {
        SampleSink& sink = output_.Begin(sample_rate, length);
        if (!conditions_.active()) {
            return sink;
        }
        band_.reset();
        others_.reset();
        BandSignals* others = nullptr;
        if (conditions_.other_stations > 0) {
            GeneratorSettings signal = settings_;
            signal.SampleRate = sample_rate;
            const std::int32_t tempo =
                conditions_.signal_tempo > 0 ? conditions_.signal_tempo : settings_.Tempo;
            others = &others_.emplace(conditions_.other_stations, signal, tempo, conditions_.seed);
        }
        // The stage's threads start with every signal blocked: the keyer's thread alone takes
        // Ctrl+C and its kin.
        const SignalsBlocked blocked;
        return band_.emplace(sink, conditions_, sample_rate, settings_.Pitch, settings_.Amplitude,
                             others);
    }
    void Finish(std::int64_t sample_count, std::int32_t sample_rate, JobEnding ending) override {
        output_.Finish(sample_count, sample_rate, ending);
    }
    std::int64_t SampleLimit() const override { return output_.SampleLimit(); }

private:
    JobOutput& output_;
    const BandConditions conditions_;
    const GeneratorSettings& settings_;
    // The other stations, kept while the band stage that mixes them lives.
    std::optional<OtherStations> others_;
    std::optional<BandSink> band_;
};

}  // namespace tolvek::cli
