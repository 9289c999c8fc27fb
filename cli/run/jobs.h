#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cli/files/part_names.h"
#include "cli/files/written_file.h"
#include "cli/plan/run_plan.h"
#include "cli/process/finishing_group.h"
#include "cli/speech/speech_engine.h"
#include "synth/jobs/job_events.h"
#include "synth/jobs/job_output.h"
#include "synth/morse/keying_style.h"
#include "synth/settings/generator_settings.h"

namespace tolvek::cli {

// The three jobs of the command line: the window's jobs with the command line's outputs and
// events. Each is stopped by a signal at the next character or block of samples (StopError)
// with its file finished for what it holds, and notes in record the file it is on. An MP3
// file is encoded on up to jobs encoders at once.
void KeyString(const std::string& path, const std::string& text, const GeneratorSettings& settings,
               const KeyingStyle& style, const OutputChoice& choice, int jobs, WrittenFile& record);

void WriteSine(const std::string& path, const GeneratorSettings& settings,
               const OutputChoice& choice, int jobs, WrittenFile& record);

// Looks at the file a text's job writes first, before any work on the text (standard input
// read, parts counted): output_path, or its first numbered part. Refuses a missing folder and
// a folder in the file's place (JobRefusedError); an I/O error is told by the file's name.
void CheckTextTarget(const std::string& output_path, const PartChoice& parts, WrittenFile& record);

// Keys the text at text_path into output_path, or into its numbered parts; each file, once
// keyed, finishes in group. Parts of an encoded format are tagged with their number among all
// (a first, silent pass counts them) and a title: the chapter's first line, else the title and
// the part's number. speech speaks the answers where the choice asks for them.
void KeyText(const std::string& text_path, const std::string& output_path,
             const GeneratorSettings& settings, const KeyingStyle& style,
             const OutputChoice& choice, const PartChoice& parts, const ProgressSink& progress,
             WrittenFile& record, FinishingGroup& group, SpeechEngine* speech = nullptr);

// Looks at a lesson's two files before the lesson is drawn: refuses a key that would go to a
// device or a pipe, a missing folder and a folder in a file's place (JobRefusedError). An I/O
// error is told by the name of the file it concerns, as the failures of KeyLesson are.
void CheckLessonTargets(const std::string& key_path, const std::string& output_path,
                        WrittenFile& record);

// Writes a lesson's answer key to key_path and keys the sound from that very file, as the text
// job keys it, into output_path, once CheckLessonTargets has passed; a keyed text other than
// the key (its numbers cut) is keyed instead. Both are written under
// unfinished names: the sound replaces its path when complete, then the key. A failure leaves
// both old files as they were; a stop keeps the sound for what it holds, and the whole key. An
// MP3 sound is encoded on up to jobs encoders at once; speech speaks the answers where the
// choice asks for them.
void KeyLesson(const std::string& lesson, const std::string& keyed, const std::string& key_path,
               const std::string& output_path, const GeneratorSettings& settings,
               const KeyingStyle& style, const OutputChoice& choice, int jobs, WrittenFile& record,
               SpeechEngine* speech = nullptr);

}  // namespace tolvek::cli
