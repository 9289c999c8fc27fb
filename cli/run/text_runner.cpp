#include "cli/run/text_runner.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "cli/books/book.h"
#include "cli/files/spooled_text.h"
#include "cli/files/text_input.h"
#include "cli/messages/failure_text.h"
#include "cli/messages/i18n.h"
#include "cli/messages/left_out_report.h"
#include "cli/plan/book_plan.h"
#include "cli/process/finishing_group.h"
#include "cli/process/stop_signal.h"
#include "cli/run/broken_pipe.h"
#include "cli/run/progress_bar.h"
#include "synth/jobs/jobs.h"
#include "synth/settings/errors.h"
#include "synth/text/left_out_scan.h"
#include "wave/io_error.h"

namespace tolvek::cli {

namespace {

constexpr const char* kStandardInput = "-";

// The weight of a text in the overall share: its size, at least 1.
double WeightOf(const std::string& input) {
    std::error_code ignored;
    const std::uintmax_t size =
        input == kStandardInput ? 0 : std::filesystem::file_size(input, ignored);
    return size == static_cast<std::uintmax_t>(-1) || size == 0 ? 1.0 : static_cast<double>(size);
}

// What is wrong with the folder for temporary files: a folder that is not there is told as
// such, not as the name of the file that could not be made in it.
std::string FolderProblem(const TemporaryFolderError& error) {
    switch (error.error_number()) {
        case ENOENT:
            return Tr("the folder does not exist");
        case ENOTDIR:
            return Tr("it is not a folder");
        default:
            return FailureText(IoErrorFromErrno(error.error_number(), error.folder()));
    }
}

// Keys the text at path, told as name, after telling what it leaves out, or refusing it for
// that with strict.
void KeyReported(const std::string& path, const std::string& name, const std::string& output,
                 const OutputChoice& choice, const GeneratorSettings& settings,
                 const KeyingStyle& style, const PartChoice& parts, const ProgressSink& progress,
                 WrittenFile& record, FinishingGroup& group, bool strict, bool bar_shown,
                 SpeechEngine* speech) {
    const LeftOutCharacters left_out = LeftOutOfFile(path, style, settings.SampleRate);
    RefuseLeftOut(name, left_out, style, strict, bar_shown);
    // Told whether the keying ends well or not, so that a failure comes after the same report.
    try {
        KeyText(path, output, settings, style, choice, parts, progress, record, group, speech);
    } catch (...) {
        TellLeftOut(name, left_out, style, bar_shown);
        throw;
    }
    TellLeftOut(name, left_out, style, bar_shown);
}

// A book is read whole, and its text kept as standard input is, before its first file is
// made; its chapters begin parts, and its package gives the tags the command line leaves.
void KeyBook(const PlannedText& text, const GeneratorSettings& settings, const KeyingStyle& style,
             const PartChoice& asked, const ProgressSink& progress, WrittenFile& record,
             FinishingGroup& group, bool strict, bool bar_shown, SpeechEngine* speech) {
    const Book book = ReadBook(text.input);
    const PartChoice parts = BookParts(asked, text, book);
    CheckTextTarget(text.output, parts, record);
    const SpooledText spooled(book.text);
    KeyReported(spooled.path(), text.input, text.output, BookChoice(text.choice, book), settings,
                style, parts, progress, record, group, strict, bar_shown, speech);
}

// Keys a text after telling what it leaves out, or refusing it for that with strict.
void KeyOne(const PlannedText& text, const GeneratorSettings& settings, const KeyingStyle& style,
            const PartChoice& parts, const ProgressSink& progress, WrittenFile& record,
            FinishingGroup& group, bool strict, bool bar_shown, SpeechEngine* speech) {
    if (text.book) {
        KeyBook(text, settings, style, parts, progress, record, group, strict, bar_shown, speech);
        return;
    }
    CheckTextTarget(text.output, parts, record);
    std::optional<SpooledText> spooled;
    if (text.input == kStandardInput) {
        try {
            spooled.emplace(STDIN_FILENO, [] { ThrowIfStopRequested(); });
        } catch (const TemporaryFolderError& error) {
            throw JobRefusedError(Format(Tr("Standard input could not be kept in the folder for "
                                            "temporary files \"%s\" (TMPDIR, else /tmp): %s"),
                                         error.folder().c_str(), FolderProblem(error).c_str()));
        } catch (const IoError& error) {
            throw JobRefusedError(
                Format(Tr("Standard input could not be read: %s"), FailureText(error).c_str()));
        }
    }
    KeyReported(spooled ? spooled->path() : text.input, spooled ? Tr("standard input") : text.input,
                text.output, text.choice, settings, style, parts, progress, record, group, strict,
                bar_shown, speech);
}

// A failure named by its input, or by its output once that was being written.
void ReportFailure(const std::string& name, const std::exception& error, bool bar_shown,
                   const std::string& output = {}) {
    if (bar_shown) {
        std::fputc('\n', stderr);
    }
    // A file that failed while it finished beside the keyer is named itself.
    if (const auto* handed = dynamic_cast<const FinishFailure*>(&error)) {
        try {
            std::rethrow_exception(handed->failure());
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "%s\n", FailureText(failure, handed->path(), name).c_str());
        } catch (...) {
            std::fprintf(stderr, "%s%s: %s\n", name.c_str(), handed->path().c_str(),
                         Tr("the file could not be finished"));
        }
        return;
    }
    std::fprintf(stderr, "%s\n", FailureText(error, output, name).c_str());
}

// A text whose last files are still finishing, and the name its failure is reported by.
struct FinishingText {
    std::string name;
    std::unique_ptr<FinishingGroup> group;
};

// The texts whose inputs can be read, every input looked at before any output is made; a
// failing one is reported by its name, also when it is the only one.
std::vector<PlannedText> ReadableTexts(const std::vector<PlannedText>& texts,
                                       const StandardStreams& streams) {
    std::vector<PlannedText> readable;
    for (const PlannedText& text : texts) {
        try {
            if (text.input == kStandardInput && !streams.input_open) {
                throw JobRefusedError(Tr("Standard input is closed"));
            }
            CheckTextInput(text.input);
            readable.push_back(text);
        } catch (const std::exception& error) {
            ReportFailure(text.input + ": ", error, false);
        }
    }
    return readable;
}

}  // namespace

bool KeyTexts(const std::vector<PlannedText>& planned, const GeneratorSettings& settings,
              const KeyingStyle& style, const PartChoice& parts, bool show_progress, int jobs,
              const StandardStreams& streams, WrittenFile& record, bool strict) {
    const std::vector<PlannedText> texts = ReadableTexts(planned, streams);
    bool all_done = texts.size() == planned.size();
    // The one speech synthesiser of the run, for all its texts.
    std::optional<SpeechEngine> speech;
    if (!planned.empty() && planned.front().choice.speech.on) {
        speech.emplace(planned.front().choice.speech.voice);
    }
    EncoderPool pool(jobs);
    std::deque<FinishingText> finishing;  // after the pool: its files finish before it goes
    // Reports the texts, in their order, whose files are all finished; with wait, all of them.
    const auto settle = [&](bool wait) {
        while (!finishing.empty() && (wait || finishing.front().group->Done())) {
            const FinishingText text = std::move(finishing.front());
            finishing.pop_front();
            try {
                text.group->Wait();
            } catch (const std::exception& error) {
                if (IsBrokenPipe(error)) {
                    throw;  // the run ends, once the other files begun are finished
                }
                all_done = false;
                ReportFailure(text.name, error, show_progress);
            }
        }
    };
    std::optional<ProgressBar> bar;
    if (show_progress) {
        bar.emplace(stderr);
    }
    double total = 0;
    for (const PlannedText& text : texts) {
        total += WeightOf(text.input);
    }
    double done = 0;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const double weight = WeightOf(texts[k].input);
        const std::string counter =
            texts.size() > 1 ? std::to_string(k + 1) + "/" + std::to_string(texts.size()) + " "
                             : "";
        const ProgressSink progress = [&](std::int32_t percent) {
            if (!bar) {
                return;
            }
            const double share = (done + weight * percent / 100.0) / total;
            bar->Show(ProgressPercentage(static_cast<std::int64_t>(share * 1e6), 1'000'000),
                      counter + record.path);
        };
        // A stop before this text's file is made names no file of an earlier text.
        record = WrittenFile{};
        // A book's failure is named by the book even alone: its message names no file.
        const std::string name = planned.size() > 1 || texts[k].book ? texts[k].input + ": " : "";
        auto group = std::make_unique<FinishingGroup>(pool);
        try {
            KeyOne(texts[k], settings, style, parts, progress, record, *group, strict,
                   bar.has_value(), speech ? &*speech : nullptr);
            finishing.push_back(FinishingText{name, std::move(group)});
        } catch (const StopError&) {
            throw;
        } catch (const std::exception& error) {
            ThrowIfStopRequested();
            if (IsBrokenPipe(error)) {
                throw;
            }
            all_done = false;
            // Its other files are finished before the failure is told, and one of them that
            // failed meanwhile (on the same full disk, say) is told first.
            try {
                group->Wait();
            } catch (const std::exception& earlier) {
                // The keyer may have raised that very failure already, on handing over a file.
                const auto* raised = dynamic_cast<const FinishFailure*>(&error);
                const auto* finished = dynamic_cast<const FinishFailure*>(&earlier);
                if (raised == nullptr || finished == nullptr ||
                    raised->path() != finished->path()) {
                    ReportFailure(name, earlier, bar.has_value());
                }
            }
            group.reset();
            ReportFailure(name, error, bar.has_value(), record.path);
        }
        done += weight;
        settle(false);
    }
    settle(true);
    return all_done;
}

}  // namespace tolvek::cli
