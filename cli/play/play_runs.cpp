/*
 * Runs rendering jobs against the sound server instead of a file. Play links terminal keys,
 * control, pipeline and playback, and hands the job its own copies of settings and style, so a
 * tempo changed by a key lasts for that job and not for the next. The caller makes the connection
 * and can share it between jobs. A quit comes back as false, while a stop signal or a failure
 * passes on as an exception.
 */
#include "cli/play/play_runs.h"

#include <unistd.h>

#include <cstdio>
#include <optional>

#include "cli/files/output_target.h"
#include "cli/files/text_input.h"
#include "cli/files/unfinished_file.h"
#include "cli/lesson/written_text.h"
#include "cli/messages/failure_text.h"
#include "cli/pipeline/pipeline.h"
#include "cli/play/line_player.h"
#include "cli/play/play_control.h"
#include "cli/play/playback_output.h"
#include "cli/play/playing_speed.h"
#include "cli/play/pulse_playback.h"
#include "cli/play/terminal_keys.h"
#include "synth/jobs/jobs.h"

namespace tolvek::cli {

namespace {

constexpr const char* kStandardInput = "-";

// Runs job(output, played, events, settings, style) into the playback, with standard input's
// keys when it is a terminal; false when q ended it.
template <typename Job>
bool Play(PulsePlayback& playback, GeneratorSettings settings, KeyingStyle style,
          const BandConditions& band, Job job) {
    // Done first, so that the keys change a tempo that counts: 12 words per minute become Tempo
    // 60, and one + makes it 65.
    SpeedAsTempo(settings, style);
    // control points into keys and is itself handed to the pipeline, so the three are declared in
    // this order and destroyed in reverse.
    const std::optional<TerminalKeys> keys = TerminalKeys::Take(STDIN_FILENO);
    PlayControl control(playback, settings, keys ? &*keys : nullptr);
    PlaybackOutput played(playback);
    Pipeline pipeline(played, band, settings, control);
    try {
        job(pipeline.output(), played, pipeline.events(), settings, style);
    } catch (const QuitRequested&) {
        return false;
    }
    return true;
}

}  // namespace

void PlayString(const std::string& text, const GeneratorSettings& settings,
                const KeyingStyle& style, const BandConditions& band) {
    PulsePlayback playback;
    // The result is not needed: nothing follows the sound, so a quit and a normal end are alike
    // here.
    Play(playback, settings, style, band,
         [&](JobOutput& output, JobOutput&, JobEvents& events, const GeneratorSettings& playing,
             const KeyingStyle& keyed) { RenderString(playing, text, output, events, keyed); });
}

void PlaySine(const GeneratorSettings& settings) {
    PulsePlayback playback;
    // The sine tone passes no band conditions, as in its file.
    Play(playback, settings, {}, {},
         [&](JobOutput&, JobOutput& played, JobEvents& events, const GeneratorSettings& playing,
             const KeyingStyle&) { RenderSineTone(playing, played, events); });
}

bool PlayTexts(const std::vector<std::string>& inputs, const GeneratorSettings& settings,
               const KeyingStyle& style, const BandConditions& band) {
    // This pass comes before the connection, so an unreadable third input is reported before the
    // first is heard, even where no server answers.
    for (const std::string& input : inputs) {
        try {
            CheckTextInput(input);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", FailureText(error, {}, input + ": ").c_str());
            return false;
        }
    }
    // One connection serves all inputs. Open keeps the stream while the sample rate stays the
    // same, so the next input goes on in it.
    PulsePlayback playback;
    for (const std::string& input : inputs) {
        // PlayLines takes the terminal's keys itself, line by line. Play would hold them for the
        // whole job, while the same descriptor has to supply the text.
        const bool went_on =
            input == kStandardInput
                ? PlayLines(STDIN_FILENO, playback, settings, style, band)
                : Play(playback, settings, style, band,
                       [&](JobOutput& output, JobOutput&, JobEvents& events,
                           const GeneratorSettings& playing, const KeyingStyle& keyed) {
                           RenderTextFile(playing, input, output, events, keyed);
                       });
        if (!went_on) {
            break;  // q ends the whole run
        }
    }
    // A quit counts as success too; false is kept for an input that failed its check.
    return true;
}

void PlayLesson(const std::string& lesson, const std::string& keyed, const std::string& key_path,
                const GeneratorSettings& settings, const KeyingStyle& style,
                const BandConditions& band) {
    // Connected before the key file is touched, so a run refused for want of a server leaves that
    // file as it was.
    PulsePlayback playback;
    if (!key_path.empty()) {
        UnfinishedFile key(ReplacedPath(key_path));
        WriteTextFile(key.path(), lesson);
        // Committed before the sound begins, so a stop or a failure while playing does not cost
        // the listener the key.
        key.Commit();
    }
    Play(playback, settings, style, band,
         [&](JobOutput& output, JobOutput&, JobEvents& events, const GeneratorSettings& playing,
             const KeyingStyle& style_played) {
             RenderString(playing, keyed, output, events, style_played);
         });
    // Reached after a quit as well, since Play returns false for it, but not after a stop signal
    // or a failure, which throw past this line.
    if (key_path.empty()) {
        std::fputs(lesson.c_str(), stdout);
    }
}

}  // namespace tolvek::cli
