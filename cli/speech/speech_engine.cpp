/*
 * Runs espeak-ng in the calling thread: the constructor starts the library, registers the callback
 * and picks the voice, and the destructor ends it. Speak hands over its own vector as user data,
 * and the callback fills it before espeak_Synth returns.
 */
#include "cli/speech/speech_engine.h"

#include <espeak-ng/speak_lib.h>

#include "cli/messages/i18n.h"
#include "synth/settings/errors.h"

namespace tolvek::cli {

namespace {

// Gathers the samples espeak-ng hands over, into the vector its user data names.
int KeepSamples(short* samples, int count, espeak_EVENT* events) {
    auto* kept = static_cast<std::vector<std::int16_t>*>(events->user_data);
    if (samples != nullptr && count > 0) {
        kept->insert(kept->end(), samples, samples + count);
    }
    // Zero asks espeak-ng to go on; 1 would end the synthesis early.
    return 0;
}

}  // namespace

SpeechEngine::SpeechEngine(const std::string& voice) {
    const int rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        throw JobRefusedError(
            Tr("The speech synthesiser espeak-ng could not start: its voice "
               "data (espeak-ng-data) is missing"));
    }
    rate_ = rate;
    espeak_SetSynthCallback(KeepSamples);
    // A constructor that throws gets no destructor call, so the library is ended here by hand.
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) {
        espeak_Terminate();
        throw JobRefusedError(Format(
            Tr("espeak-ng has no voice \"%s\" (espeak-ng --voices lists them)"), voice.c_str()));
    }
}

SpeechEngine::~SpeechEngine() {
    espeak_Terminate();
}

std::vector<std::int16_t> SpeechEngine::Speak(const std::string& markup) {
    std::vector<std::int16_t> samples;
    // The size counts the closing null byte too.
    const espeak_ERROR result = espeak_Synth(markup.c_str(), markup.size() + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8 | espeakSSML, nullptr, &samples);
    if (result != EE_OK) {
        throw JobRefusedError(Format(Tr("espeak-ng could not speak \"%s\""), markup.c_str()));
    }
    return samples;
}

}  // namespace tolvek::cli
