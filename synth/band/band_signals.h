#pragma once

#include <algorithm>
#include <span>

namespace tolvek {

// Signals the band carries beside the tone (static crashes, other stations keying, the
// noise), each a stream of values within Peak() that the band stage adds sample by sample.
class BandSignals {
public:
    virtual ~BandSignals() = default;
    // Adds the next values of the signals to values.
    virtual void AddTo(std::span<double> values) = 0;
    // Sets values to the next values of the signals, as AddTo on zeros would; a signal that can
    // write them at once spares the clearing and the reading back.
    virtual void WriteTo(std::span<double> values) {
        std::fill(values.begin(), values.end(), 0.0);
        AddTo(values);
    }
    virtual double Peak() const = 0;
};

}  // namespace tolvek
