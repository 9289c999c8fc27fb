/*
 * Carries a plan through to an exit status. Run installs the stop handlers and calls RunCommand,
 * which sends played plans to RunPlayed and the others to the jobs that write files; a practice
 * lesson goes through RunPractice either way. The writing jobs note their current file in one
 * WrittenFile owned by Run, which reads it afterwards to word a stop or a failure. For strings and
 * lessons, a LeftOutNote is made before the job and told after it.
 */
#include "cli/run/run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/lesson/practice.h"
#include "cli/lesson/word_list.h"
#include "cli/messages/failure_text.h"
#include "cli/messages/i18n.h"
#include "cli/messages/left_out_report.h"
#include "cli/plan/pitch_rule.h"
#include "cli/play/line_player.h"
#include "cli/play/play_runs.h"
#include "cli/play/pulse_playback.h"
#include "cli/process/stop_signal.h"
#include "cli/run/broken_pipe.h"
#include "cli/run/jobs.h"
#include "cli/run/text_runner.h"
#include "synth/settings/errors.h"
#include "synth/text/left_out_scan.h"

namespace tolvek::cli {

namespace {

// What text leaves out of the plan's charset: refused before any sound with --strict, else
// told once it is keyed.
class LeftOutNote {
public:
    // With strict the refusal is thrown from here, so the note has to be made before the job it
    // guards.
    LeftOutNote(std::string name, const std::string& text, const RunPlan& plan)
        : name_(std::move(name)),
          style_(plan.style),
          left_out_(LeftOutOf({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                              plan.style, plan.settings.SampleRate)) {
        RefuseLeftOut(name_, left_out_, style_, plan.strict);
    }

    void Tell() const { TellLeftOut(name_, left_out_, style_); }

private:
    std::string name_;
    KeyingStyle style_;
    LeftOutCharacters left_out_;
};

// Signal 2 (SIGINT) gives 128 + 2 = 130, the status a shell shows for a program ended by that
// signal.
int ReportStop(const StopError& stop, const WrittenFile& record) {
    std::fprintf(stderr, "%s\n", StopMessage(record).c_str());
    return kExitSignalBase + stop.signal_number();
}

// The lesson drawn, then keyed or played; a lesson that cannot be drawn is told by its word
// list.
int RunPractice(const RunPlan& plan, const StandardStreams& streams, WrittenFile& record) {
    // Both targets are looked at before the word list is read, so a bad path is refused without
    // first using up standard input.
    if (!plan.play) {
        CheckLessonTargets(plan.key_path, plan.output, record);
    }
    const std::string& list_path = plan.lesson.words_file;
    // Puts the list's path before the message and returns the status itself, so these failures do
    // not reach the handlers in Run.
    const auto told_by_list = [&](const TolvekError& error) {
        std::fprintf(stderr, "%s\n", FailureText(error, {}, list_path + ": ").c_str());
        return kExitJobFailed;
    };
    std::string list;
    // For other kinds of lesson the list stays empty and is handed to DrawLesson that way.
    if (plan.lesson.kind == LessonPlan::Kind::kWords) {
        try {
            if (list_path == "-" && !streams.input_open) {
                throw JobRefusedError(Tr("Standard input is closed"));
            }
            list = ReadWordListText(list_path);
        } catch (const TolvekError& error) {
            return told_by_list(error);
        }
        // Refused for the list's own characters, wherever they stand in it and whichever
        // words the draw would take.
        if (plan.strict) {
            // Made only for its constructor, and not told afterwards. It stands outside both try
            // blocks, so a refusal goes up to Run and not to told_by_list.
            const LeftOutNote list_note(list_path == "-" ? Tr("standard input") : list_path, list,
                                        plan);
        }
    }
    std::string lesson;
    try {
        lesson = DrawLesson(plan.lesson, std::move(list), plan.seed, plan.settings, plan.style);
    } catch (const StopError&) {
        // Caught first, so that a stop reaches Run and gets its signal's status instead of being
        // told as a failure of the list.
        throw;
    } catch (const TolvekError& error) {
        return told_by_list(error);
    }
    // Checks the lesson as drawn, under the key's name, before it is either played or written.
    const LeftOutNote note(plan.key_path, lesson, plan);
    if (plan.play) {
        PlayLesson(lesson, KeyedLesson(plan.lesson, lesson), plan.key_path, plan.settings,
                   plan.style, plan.band);
        note.Tell();
        return 0;
    }
    // Made only when answers are to be spoken. It lives in this scope so that the pointer given to
    // KeyLesson stays valid throughout the call.
    std::optional<SpeechEngine> speech;
    if (plan.choice.speech.on) {
        speech.emplace(plan.choice.speech.voice);
    }
    try {
        KeyLesson(lesson, KeyedLesson(plan.lesson, lesson), plan.key_path, plan.output,
                  plan.settings, plan.style, plan.choice, plan.jobs, record,
                  speech ? &*speech : nullptr);
    } catch (const StopError& stop) {
        // The key is written whole before the sound begins, and kept so at a stop.
        const int status = ReportStop(stop, record);
        std::fprintf(
            stderr, "%s\n",
            Format(Tr("The answer key %s holds the whole lesson."), plan.key_path.c_str()).c_str());
        return status;
    }
    note.Tell();
    return 0;
}

// The command heard on the sound server instead of written.
int RunPlayed(const RunPlan& plan, const StandardStreams& streams) {
    // The play command reads descriptor 0 without naming it, while the other commands ask for it
    // with "-" among their inputs.
    const bool reads_standard_input =
        plan.command == Command::kPlay ||
        std::find(plan.inputs.begin(), plan.inputs.end(), "-") != plan.inputs.end();
    if (reads_standard_input && !streams.input_open) {
        throw JobRefusedError(Tr("Standard input is closed"));
    }
    switch (plan.command) {
        case Command::kPlay: {
            PulsePlayback playback;
            PlayLines(STDIN_FILENO, playback, plan.settings, plan.style, plan.band);
            return 0;
        }
        case Command::kString: {
            // A string has no file name, so "TEXT" takes its place in the report.
            const LeftOutNote note("TEXT", plan.text, plan);
            PlayString(plan.text, plan.settings, plan.style, plan.band);
            note.Tell();
            return 0;
        }
        case Command::kSine:
            PlaySine(plan.settings);
            return 0;
        case Command::kText:
            return PlayTexts(plan.inputs, plan.settings, plan.style, plan.band) ? 0
                                                                                : kExitJobFailed;
        case Command::kPractice:
            break;
    }
    // RunPractice wants a record, but nothing is written here. This one is thrown away, and the
    // record in Run stays as it was made.
    WrittenFile no_file;
    return RunPractice(plan, streams, no_file);
}

int RunCommand(const RunPlan& plan, const StandardStreams& streams, WrittenFile& record) {
    // Stands before both branches, so that no job starts for an output that is already closed.
    if (plan.to_standard_output && !streams.output_open) {
        throw JobRefusedError(Tr("Standard output is closed"));
    }
    if (plan.play) {
        return RunPlayed(plan, streams);
    }
    switch (plan.command) {
        case Command::kString: {
            const LeftOutNote note("TEXT", plan.text, plan);
            KeyString(plan.output, plan.text, plan.settings, plan.style, plan.choice, plan.jobs,
                      record);
            note.Tell();
            return 0;
        }
        case Command::kSine:
            WriteSine(plan.output, plan.settings, plan.choice, plan.jobs, record);
            return 0;
        case Command::kPractice:
            return RunPractice(plan, streams, record);
        case Command::kText:
        case Command::kPlay:
            break;
    }
    // KeyTexts reports the failure of a single text itself and goes on to the next. Its false
    // therefore only sets the status, with no further message here.
    return KeyTexts(plan.texts, plan.settings, plan.style, plan.parts, plan.show_progress,
                    plan.jobs, streams, record, plan.strict)
               ? 0
               : kExitJobFailed;
}

}  // namespace

int Run(const RunPlan& plan, const StandardStreams& streams) {
    if (const std::string note = AliasNote(plan.settings.Pitch, plan.settings.SampleRate);
        !note.empty()) {
        std::fprintf(stderr, "%s\n", note.c_str());
    }
    // Comes before any job, so that a signal during the work arrives as a StopError and the file
    // can still be finished.
    InstallStopHandlers();
    // Declared outside the try block because the handlers below read it.
    WrittenFile record;
    try {
        return RunCommand(plan, streams, record);
    } catch (const StopError& stop) {
        return ReportStop(stop, record);
    } catch (const std::exception& error) {
        // A signal can surface as some other failure. Asking once more lets the stop win, with 128
        // + the signal as status instead of 1.
        try {
            ThrowIfStopRequested();
        } catch (const StopError& stop) {
            return ReportStop(stop, record);
        }
        // Comes after the check for a stop and before any message. EndByBrokenPipe does not
        // return, so nothing is printed for a reader that has gone.
        if (IsBrokenPipe(error)) {
            EndByBrokenPipe();
        }
        // The path is the one last noted by the job or by OnFile, which ties the message to the
        // file being worked on.
        std::fprintf(stderr, "%s\n", FailureText(error, record.path).c_str());
        return kExitJobFailed;
    }
}

}  // namespace tolvek::cli
