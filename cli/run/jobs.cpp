/*
 * Each job builds events that listen for a stop and a Pipeline for its output, then lets a Render
 * function drive both. The WrittenFile passed in goes along with the pipeline, and OnFile points
 * it at another file when the trouble lies there, so that the caller can name the right one.
 * KeyString, WriteSine and KeyLesson make their own EncoderPool, while KeyText works with the
 * caller's FinishingGroup. The two Check functions look at the targets and belong before their
 * jobs.
 */
#include "cli/run/jobs.h"

#include <optional>

#include "cli/files/output_target.h"
#include "cli/files/unfinished_file.h"
#include "cli/lesson/written_text.h"
#include "cli/messages/i18n.h"
#include "cli/pipeline/pipeline.h"
#include "cli/pipeline/playlist.h"
#include "cli/process/stop_signal.h"
#include "synth/jobs/jobs.h"
#include "synth/jobs/output_path.h"
#include "synth/settings/errors.h"
#include "wave/io_error.h"

namespace tolvek::cli {

namespace {

// Refuses an output that is the text itself, naming the format it would have been written
// in; a WAV file is refused in the window's words.
void CheckNotTheText(const std::string& text_path, const std::string& output_path,
                     OutputFormat format) {
    if (format == OutputFormat::Wav) {
        CheckNotSameFile(text_path, output_path);
        return;
    }
    // The shared check has its own wording, so its refusal is caught and raised again with the
    // format's title in it. Other exceptions pass through unchanged.
    try {
        CheckNotSameFile(text_path, output_path);
    } catch (const JobRefusedError&) {
        throw JobRefusedError(Format(Tr("The %s file must not overwrite the text file itself:\n"
                                        "\"%s\""),
                                     std::string(FormatTitle(format)).c_str(),
                                     output_path.c_str()));
    }
}

// Runs step, which concerns the file at path rather than the job's output: an I/O error it
// raises is told by that file's name, as the output's own are by the output's.
template <typename Step>
auto OnFile(const std::string& path, WrittenFile& record, Step step) {
    try {
        return step();
    } catch (const IoError&) {
        // The record moves only when an IoError is on its way out. After a success, or another
        // exception, it still says what the job last noted.
        record = WrittenFile{path};
        throw;
    }
}

}  // namespace

void KeyString(const std::string& path, const std::string& text, const GeneratorSettings& settings,
               const KeyingStyle& style, const OutputChoice& choice, int jobs,
               WrittenFile& record) {
    CallbackEvents events = StopEvents();
    // Declared before the pipeline and so destroyed after it: the pipeline is given a pointer to
    // this pool.
    EncoderPool pool(jobs);
    Pipeline pipeline(path, choice, settings, events, {record, nullptr, &pool});
    RenderString(settings, text, pipeline.output(), pipeline.events(), style);
}

void WriteSine(const std::string& path, const GeneratorSettings& settings,
               const OutputChoice& choice, int jobs, WrittenFile& record) {
    CallbackEvents events = StopEvents();
    EncoderPool pool(jobs);
    // A plain tone passes no band conditions: they are the keyed signal's.
    OutputChoice plain = choice;
    plain.band = BandConditions{};
    Pipeline pipeline(path, plain, settings, events, {record, nullptr, &pool});
    RenderSineTone(settings, pipeline.output(), pipeline.events());
}

void CheckTextTarget(const std::string& output_path, const PartChoice& parts, WrittenFile& record) {
    // Part 1 stands for the whole series. Its number has the narrowest width because the parts
    // have not been counted yet.
    const std::string first =
        parts.parted() ? PartPath(output_path, 1, kNarrowestPartNumber) : output_path;
    OnFile(first, record, [&] { return CheckOutputTarget(first); });
}

void KeyText(const std::string& text_path, const std::string& output_path,
             const GeneratorSettings& settings, const KeyingStyle& style,
             const OutputChoice& choice, const PartChoice& parts, const ProgressSink& progress,
             WrittenFile& record, FinishingGroup& group, SpeechEngine* speech) {
    CallbackEvents events = StopEvents(progress);
    const FileSite site{record, &group, nullptr, speech};
    // A single output has its path known now, so it is compared with the text before a pipeline
    // exists for it.
    if (!parts.parted()) {
        CheckNotTheText(text_path, output_path, choice.format);
        Pipeline pipeline(output_path, choice, settings, events, site, style);
        RenderTextFile(settings, text_path, pipeline.output(), pipeline.events(), style);
        return;
    }
    // Every part of an encoded format is tagged with the count of all and its heading before
    // its file begins; a WAV file has no tags.
    const PartLayout layout =
        choice.format == OutputFormat::Wav
            ? PartLayout{}
            : CountParts(text_path, output_path, choice, parts, settings, style);
    // The paths of the parts come from the pipeline, so the check against the text is handed over
    // as a callback. It captures by reference, which holds because the caller's arguments outlive
    // this local pipeline.
    Pipeline pipeline(
        output_path, choice, parts, layout, settings, style, events, site,
        [&](const std::string& path) { CheckNotTheText(text_path, path, choice.format); });
    RenderTextFile(settings, text_path, pipeline.output(), pipeline.events(), style);
    if (parts.playlist) {
        // The playlist names only parts that are complete.
        group.Wait();
        const std::string playlist = PlaylistPath(output_path);
        OnFile(playlist, record,
               [&] { WritePlaylist(playlist, pipeline.WrittenParts(), settings.SampleRate); });
    }
}

void CheckLessonTargets(const std::string& key_path, const std::string& output_path,
                        WrittenFile& record) {
    // KeyLesson writes the key under an unfinished name, may read it back and then commits it,
    // which a device or a pipe cannot offer.
    if (OnFile(key_path, record, [&] { return CheckOutputTarget(key_path); }) ==
        TargetKind::Special) {
        throw JobRefusedError(Tr(
            "The answer key must go to a file, not to a device or a pipe: name one with --key."));
    }
    OnFile(output_path, record, [&] { return CheckOutputTarget(output_path); });
}

void KeyLesson(const std::string& lesson, const std::string& keyed, const std::string& key_path,
               const std::string& output_path, const GeneratorSettings& settings,
               const KeyingStyle& style, const OutputChoice& choice, int jobs, WrittenFile& record,
               SpeechEngine* speech) {
    // Optional because the file is made inside the OnFile step, yet has to live until it is
    // committed at the end.
    std::optional<UnfinishedFile> key;
    OnFile(key_path, record, [&] {
        key.emplace(ReplacedPath(key_path));
        WriteTextFile(key->path(), lesson);
    });
    CallbackEvents events = StopEvents();
    EncoderPool pool(jobs);
    Pipeline pipeline(output_path, choice, settings, events, {record, nullptr, &pool, speech},
                      style);
    try {
        // Equal texts are keyed from the key file just written. Otherwise the shorter text is
        // keyed from memory, and the key file still holds the full lesson.
        if (keyed == lesson) {
            RenderTextFile(settings, key->path(), pipeline.output(), pipeline.events(), style);
        } else {
            RenderString(settings, keyed, pipeline.output(), pipeline.events(), style);
        }
    } catch (const JobStoppedError&) {
        // The key was complete before the first sample, so a stop still delivers it. Any other
        // exception passes by this handler and leaves the key uncommitted.
        key->Commit();
        throw;
    }
    // Reached only when rendering returned without an exception, so the old key is not replaced
    // for a sound that failed.
    OnFile(key_path, record, [&] { key->Commit(); });
}

}  // namespace tolvek::cli
