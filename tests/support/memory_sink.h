#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "wave/sample_sink.h"

namespace tolvek::test {

// Keeps every sample it is given, and how many calls brought them.
class MemorySink : public SampleSink {
public:
    void WriteSamples(std::span<const std::int16_t> samples) override {
        ++calls;
        received.insert(received.end(), samples.begin(), samples.end());
    }
    void WriteSilence(std::int64_t count) override {
        ++calls;
        received.resize(received.size() +
                        static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
    }

    std::vector<std::int16_t> received;
    int calls = 0;
};

}  // namespace tolvek::test
