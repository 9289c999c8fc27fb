#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "synth/jobs/job_events.h"
#include "synth/jobs/job_output.h"
#include "synth/morse/keying_style.h"
#include "synth/settings/generator_settings.h"
#include "synth/tone/tone.h"

namespace tolvek {

// The three jobs, each of one shape: the settings, read at the moment a value is needed; the
// source (a string, a text file, or the settings' SineSeconds); the output they begin and
// finish; and the events they report to. The Morse jobs key in the window's keying unless a
// style says otherwise. After a FileFinishingError (the output's size limit, a stop raised by
// an event) the output is finished for the samples it holds before the error goes on; after
// any other failure once the output is begun, it is left telling the samples that reached it
// (JobOutput::FinishAfterFailure).

// Keys the bytes of text, with Pump and BeforeCharacter before every character.
void RenderString(const GeneratorSettings& settings, std::string_view text, JobOutput& output,
                  JobEvents& events, const KeyingStyle& style = {});

// Keys the text file at text_path: a counting pass and a keying pass, both up to the file's end
// or its first byte 0x1A, with Pump before every character of both and Progress and
// BeforeCharacter before every keyed one. The text is opened, and its first bytes read, before
// the output is begun: a text that cannot be read begins none. The caller sees to it that the
// output is not the text.
void RenderTextFile(const GeneratorSettings& settings, const std::string& text_path,
                    JobOutput& output, JobEvents& events, const KeyingStyle& style = {});

// A sine tone of SineSeconds, with Pump before every sample (or block, with steady settings).
// Refuses, before it begins the output, settings whose sample count a WAV header cannot hold.
void RenderSineTone(const GeneratorSettings& settings, JobOutput& output, JobEvents& events);

// The window's forms of the jobs: a WAV file at a path, with the window's callbacks.

// The string job calls no pump.
void RenderString(const std::string& path, std::string_view text, const GeneratorSettings& settings,
                  const KeyingStyle& style = {});

// Refuses an output path that names the text file itself.
void RenderTextFile(const std::string& text_path, const std::string& output_path,
                    const GeneratorSettings& settings, const EventPump& pump,
                    const ProgressSink& progress, const KeyingStyle& style = {});

// An empty pump stands for none: nothing can change the settings while the tone is made.
void RenderSineTone(const std::string& path, const GeneratorSettings& settings,
                    const EventPump& pump);

// Round(i / n * 100) in extended precision, half to even, held within 0 to 100.
std::int32_t ProgressPercentage(std::int64_t i, std::int64_t n);

}  // namespace tolvek
