#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolvek::cli {

// The speech synthesiser (espeak-ng), which the library keeps once for the whole process:
// one engine, made by the run that speaks, initialises it and terminates it when it goes.
// It synthesises in the calling thread (synchronous mode), so that the same text, voice and
// espeak-ng version always give the same samples.
class SpeechEngine {
public:
    // Refuses, with a JobRefusedError, a voice espeak-ng does not have and a synthesiser
    // that cannot start (its data missing).
    explicit SpeechEngine(const std::string& voice);
    ~SpeechEngine();
    SpeechEngine(const SpeechEngine&) = delete;
    SpeechEngine& operator=(const SpeechEngine&) = delete;

    // The samples of SSML markup spoken, at rate().
    std::vector<std::int16_t> Speak(const std::string& markup);

    std::int32_t rate() const noexcept { return rate_; }

private:
    std::int32_t rate_ = 0;
};

}  // namespace tolvek::cli
