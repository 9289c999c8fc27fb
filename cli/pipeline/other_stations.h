#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "synth/band/band_signals.h"
#include "synth/settings/generator_settings.h"

namespace tolvek::cli {

// Other stations keying their own traffic beside the signal, as on a busy band: each at its
// own pitch within 600 Hz of the signal's (at least 60 Hz off it), its own speed (70 to 130
// percent of the signal's letters per minute), level (-12 to +3 dB against the signal), start
// (within 8 seconds) and fist (0 to 15 percent). Each keys its overs through its own keyer, so
// its phase runs on, a character at a time as the mix reaches it, so the memory and the work
// of a step stay those of one character; it pauses 1 to 4 seconds between overs. Everything
// is drawn from the seed.
class OtherStations final : public BandSignals {
public:
    // settings: the signal's; tempo: the letters per minute it is keyed at.
    OtherStations(std::int32_t count, const GeneratorSettings& settings, std::int32_t tempo,
                  std::uint64_t seed);
    ~OtherStations() override;
    OtherStations(const OtherStations&) = delete;
    OtherStations& operator=(const OtherStations&) = delete;

    void AddTo(std::span<double> values) override;
    double Peak() const override { return peak_; }

private:
    class Station;
    std::vector<std::unique_ptr<Station>> stations_;
    double peak_ = 0;
};

}  // namespace tolvek::cli
