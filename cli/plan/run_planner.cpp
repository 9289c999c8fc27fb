#include "cli/plan/run_planner.h"

#include <unistd.h>

#include <algorithm>
#include <optional>

#include "cli/lesson/practice.h"
#include "cli/messages/core_message.h"
#include "cli/messages/i18n.h"
#include "cli/plan/output_plan.h"
#include "cli/plan/pitch_rule.h"
#include "synth/jobs/job_checks.h"
#include "synth/settings/errors.h"
#include "synth/settings/sample_rate_text.h"
#include "synth/tone/tone.h"

namespace tolvek::cli {

namespace {

// A usage error for what a job refuses before it begins, with its own message.
template <typename Check>
void RefuseAsUsage(const char* option, Check check) {
    try {
        check();
    } catch (const TolvekError& error) {
        throw CLI::ValidationError(option, CoreMessage(error));
    }
}

// The words of the string command keyed as one text, joined by single spaces.
std::string JoinedWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (&word != &words.front()) {
            text += ' ';
        }
        text += word;
    }
    return text;
}

// Settings for a job, or a usage error for a rate that no job can take.
GeneratorSettings SettingsFrom(const ParsedOptions& options) {
    GeneratorSettings settings;
    settings.Tempo = options.tempo;
    settings.Pitch = options.pitch;
    settings.Amplitude = AmplitudeFromVolume(options.volume);
    settings.SineSeconds = options.seconds;
    try {
        settings.SampleRate = SampleRateFromText(options.rate);
    } catch (const ConversionError& error) {
        throw CLI::ValidationError("--rate", CoreMessage(error));
    }
    if (settings.SampleRate <= 0) {
        throw CLI::ValidationError("--rate", Tr("the sample rate must be greater than 0"));
    }
    CheckPitch(settings.Pitch, settings.SampleRate);
    if (options.command != Command::kSine) {
        RefuseAsUsage("--rate", [&] { CheckMorseSettings(settings); });
    }
    return settings;
}

// The lesson, its seed and its answer key's path.
void PlanPractice(const ParsedOptions& options, const BandConditions& band, RunPlan& plan) {
    PracticeOptions practice = options.practice;
    practice.key = OutputPathOf(practice.key);
    plan.lesson = PlanLesson(practice);
    // A lesson played keeps its key only where --key names a file.
    plan.key_path = plan.play ? practice.key : KeyPathFor(plan.output, practice);
    plan.seed = band.seed;
    if (!plan.lesson.words_file.empty() && plan.lesson.words_file != "-") {
        RefuseOutputOverInput("--words", plan.output, plan.lesson.words_file);
    }
    CheckKeyable(plan.lesson, plan.settings, plan.style);
}

// An MP3 file at 8000, 11025 or 12000 Hz is MPEG 2.5, which is no part of the standard and
// which some players and car radios refuse; at 22050 Hz, MPEG 2, every player takes it, and
// the window's rate doubled keys the same tone.
constexpr std::int32_t kPlayableMp3Rate = 22050;

// The spoken answers: a practice lesson's groups spelled and a text's words read unless the
// unit is given, in the run's language unless a voice is.
SpeechChoice SpeechChoiceFrom(const ParsedOptions& options, bool play) {
    const SpeechOptions& speech = options.speech;
    if (!speech.speak) {
        return {};
    }
    if (play) {
        throw CLI::ValidationError("--speak", Tr("spoken answers go into files, not to --play"));
    }
    if (options.output_options.parts.split_minutes > 0) {
        throw CLI::ValidationError("--speak",
                                   Tr("spoken answers cannot be split by minutes; use --chapter"));
    }
    SpeechChoice choice;
    choice.on = true;
    const std::string unit = speech.unit.empty()
                                 ? (options.command == Command::kPractice ? "group" : "word")
                                 : speech.unit;
    choice.unit = unit == "group"  ? SpeechUnit::kGroup
                  : unit == "line" ? SpeechUnit::kLine
                                   : SpeechUnit::kWord;
    choice.repeat = speech.repeat;
    // Translators: the espeak-ng voice that speaks this language's answers.
    choice.voice = speech.voice.empty() ? Tr("en") : speech.voice;
    return choice;
}

// The options that say how files are written mean nothing to a run that writes none: said, not
// dropped.
void RefuseFileOptionsWhenPlaying(const ParsedOptions& options) {
    const OutputOptions& output = options.output_options;
    const std::pair<bool, const char*> file_options[] = {
        {!output.format.empty(), "--format"},
        {output.quality_given, "--quality"},
        {output.encoder.bitrate_kbps != 0, "--bitrate"},
        {!output.encoder.tags.empty(), "--title"},
        {!output.output_dir.empty(), "--output-dir"},
        {!output.parts.chapter_mark.empty(), "--chapter"},
        {output.parts.split_minutes > 0, "--split-minutes"},
        {output.parts.playlist, "--playlist"},
        {options.progress.has_value(), "--progress"},
    };
    for (const auto& [given, name] : file_options) {
        if (given) {
            throw CLI::ValidationError(name,
                                       Tr("it is about the files written, and --play writes none"));
        }
    }
}

bool WritesMp3(const RunPlan& plan) {
    return plan.choice.format == OutputFormat::Mp3 ||
           std::any_of(plan.texts.begin(), plan.texts.end(), [](const PlannedText& text) {
               return text.choice.format == OutputFormat::Mp3;
           });
}

RunPlan PlanAsGiven(const ParsedOptions& options) {
    RunPlan plan;
    plan.command = options.command;
    plan.play = options.play || options.command == Command::kPlay;
    if (plan.play) {
        RefuseFileOptionsWhenPlaying(options);
    }
    if (!plan.play && options.output.empty() && options.command != Command::kText) {
        throw CLI::ValidationError("--output",
                                   Tr("a file to write is needed, or --play to hear it"));
    }
    plan.jobs = options.jobs;
    plan.strict = options.keying.strict;
    plan.to_standard_output = options.output == kStandardOutputName;
    plan.output = OutputPathOf(options.output);
    plan.settings = SettingsFrom(options);
    plan.style = KeyingStyleFrom(options.keying, plan.settings.Tempo);
    BandConditions band = BandConditionsFrom(options.band, plan.settings);
    // The other stations key around the signal's speed, in words per minute too.
    band.signal_tempo =
        plan.style.words_per_minute != 0 ? 5 * plan.style.words_per_minute : plan.settings.Tempo;
    // A hand's fist varies as the run's seed says, as the noise does.
    plan.style.fist_seed = band.seed;
    // Whole milliseconds, far below a hand's spread: its tones come in a few hundred lengths,
    // each made once.
    plan.style.fist_grid_samples = std::max<std::int64_t>(1, plan.settings.SampleRate / 1000);
    plan.band = band;
    switch (plan.command) {
        case Command::kText:
            if (plan.play) {
                SpeechChoiceFrom(options, plan.play);
                plan.inputs = options.inputs;
                return plan;
            }
            plan.texts = PlanTexts(options.inputs, plan.output, options.output_options, band,
                                   plan.settings.SampleRate);
            for (PlannedText& text : plan.texts) {
                text.choice.speech = SpeechChoiceFrom(options, plan.play);
            }
            plan.parts = options.output_options.parts;
            plan.show_progress = options.progress.value_or(::isatty(STDERR_FILENO) == 1);
            return plan;
        case Command::kString:
            plan.text = JoinedWords(options.words);
            break;
        case Command::kPractice:
            SpeechChoiceFrom(options, plan.play);
            PlanPractice(options, band, plan);
            break;
        case Command::kSine:
        case Command::kPlay:
            break;
    }
    if (!plan.play) {
        plan.choice =
            ChooseOutput(plan.output, options.output_options, band, plan.settings.SampleRate);
        plan.choice.speech = SpeechChoiceFrom(options, plan.play);
    }
    // Only a WAV file's header limits a tone's length; the format's rates are told first.
    if (plan.command == Command::kSine && plan.choice.format == OutputFormat::Wav) {
        RefuseAsUsage("--rate", [&] { CheckedSineSampleCount(plan.settings); });
    }
    return plan;
}

}  // namespace

RunPlan PlanRun(const ParsedOptions& options) {
    if (options.rate_given) {
        return PlanAsGiven(options);
    }
    // Planned at the rate an MP3 file gets, and at the window's rate for every other format:
    // a pitch that only the higher rate can take is no usage error for an MP3 file.
    ParsedOptions playable = options;
    playable.rate = std::to_string(kPlayableMp3Rate);
    std::optional<RunPlan> plan;
    try {
        plan = PlanAsGiven(playable);
    } catch (const CLI::ValidationError&) {
        return PlanAsGiven(options);
    }
    return WritesMp3(*plan) ? *plan : PlanAsGiven(options);
}

}  // namespace tolvek::cli
