#pragma once

#include <span>

namespace tolvek {

// Signals the band carries beside the tone (static crashes, other stations keying, the
// noise), each a stream of values within Peak() that the band stage adds sample by sample.
class BandSignals {
public:
    virtual ~BandSignals() = default;
    // Adds the next values of the signals to values.
    virtual void AddTo(std::span<double> values) = 0;
    virtual double Peak() const = 0;
};

}  // namespace tolvek
