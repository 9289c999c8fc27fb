#include <gtest/gtest.h>
#include <libintl.h>
#include <locale.h>

#include <cerrno>
#include <functional>
#include <set>
#include <string>

#include "cli/messages/core_message.h"
#include "cli/messages/i18n.h"
#include "synth/jobs/job_checks.h"
#include "synth/jobs/output_path.h"
#include "synth/settings/errors.h"
#include "synth/text/text_reader.h"
#include "wave/german_text.h"
#include "wave/io_error.h"

namespace tolvek {
namespace {

// What the core throws.
TolvekError CoreText(const std::function<void()>& failing) {
    try {
        failing();
    } catch (const TolvekError& error) {
        return error;
    }
    ADD_FAILURE() << "the core threw nothing";
    return TolvekError(std::string());
}

// Every failure the sound core raises, each from the core itself.
std::vector<TolvekError> CoreTexts() {
    std::vector<TolvekError> texts;
    for (const int code :
         {kErrorFileNotFound, kErrorPathNotFound, kErrorTooManyOpenFiles, kErrorAccessDenied,
          kErrorReadBeyondEnd, kErrorDiskFull, kErrorInvalidNumericInput}) {
        texts.push_back(IoError(code));
    }
    texts.push_back(IoError::OtherSystemError(EIO));
    texts.push_back(DivisionByZeroError());
    texts.push_back(ConversionError("8 000"));
    texts.push_back(WaveTooLargeError());
    texts.push_back(NegativeRateError(-5));
    GeneratorSettings too_fast;
    too_fast.SampleRate = kMaxMorseSampleRate + 1;
    texts.push_back(CoreText([&] { CheckMorseSettings(too_fast); }));
    GeneratorSettings no_tempo;
    no_tempo.Tempo = 0;
    texts.push_back(CoreText([&] { CheckMorseSettings(no_tempo); }));
    GeneratorSettings negative_length;
    negative_length.SineSeconds = -1;
    texts.push_back(CoreText([&] { CheckedSineSampleCount(negative_length); }));
    texts.push_back(CoreText([] { CheckNotSameFile("brief.txt", "brief.txt"); }));
    texts.push_back(CoreText([] { TextReader().Open("/dev/null"); }));
    return texts;
}

// The messages of the catalogs the build made, in the language of a locale.
class CoreTextsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::bindtextdomain(cli::kTextDomain, TOLVEK_BUILD_DIR "/share/locale");
        ::bind_textdomain_codeset(cli::kTextDomain, "UTF-8");
    }
    static void TearDownTestSuite() { ::setlocale(LC_MESSAGES, "C"); }

    static void Speak(const char* locale) {
        ASSERT_NE(::setlocale(LC_MESSAGES, locale), nullptr) << locale << " is not installed";
    }
};

// The German catalog gives each of the core's texts back as the core wrote it, so that the
// command line's German and the window's never drift apart.
TEST_F(CoreTextsTest, TheGermanCatalogGivesTheCoresOwnTexts) {
    Speak("de_DE.UTF-8");
    for (const TolvekError& text : CoreTexts()) {
        EXPECT_EQ(cli::CoreMessage(text), text.what());
        EXPECT_EQ(GermanText(text), text.what());
    }
}

// Each core text has an English message of its own, its parameters kept.
TEST_F(CoreTextsTest, EachCoreTextHasAnEnglishMessage) {
    Speak("C.UTF-8");
    std::set<std::string> english;
    for (const TolvekError& text : CoreTexts()) {
        const std::string message = cli::CoreMessage(text);
        EXPECT_NE(message, text.what());
        EXPECT_EQ(message.find_first_of("äöüß„"), std::string::npos) << message;
        english.insert(message);
    }
    EXPECT_EQ(english.size(), CoreTexts().size());
    EXPECT_EQ(cli::CoreMessage(ConversionError("8 000")), "'8 000' is not a valid integer value");
    EXPECT_EQ(cli::CoreMessage(IoError::OtherSystemError(EIO)), "I/O error " + std::to_string(EIO));
    EXPECT_EQ(cli::CoreMessage(NegativeRateError(-5)), "The sample rate -5 is negative");
}

}  // namespace
}  // namespace tolvek
