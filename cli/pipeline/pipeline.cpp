/*
 * Builds the stages between a keyer and its files, from the file end backwards, because each stage
 * is given the one it writes to. Samples go from the spoken answers, if any, through the band to a
 * single file, numbered parts or a given sink. Events go through the spoken answers and the part
 * breaks to the job's own. CountParts runs the same part breaks over outputs that discard their
 * samples, which gives the layout that the tags of the real parts need.
 */
#include "cli/pipeline/pipeline.h"

#include <algorithm>
#include <filesystem>

#include "cli/files/discarded_output.h"
#include "cli/files/output_target.h"
#include "cli/files/recorded_output.h"
#include "cli/files/replacing_output.h"
#include "cli/messages/i18n.h"
#include "cli/pipeline/encoded_output.h"
#include "cli/pipeline/handed_off_output.h"
#include "cli/process/stop_signal.h"
#include "synth/jobs/jobs.h"
#include "synth/settings/errors.h"

namespace tolvek::cli {

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;

// With files finishing beside the keyer, it runs this far ahead of each encoder: 64 blocks
// (2 MiB, 95 seconds at 11025 Hz), which the encoder still writes while the next file is keyed.
constexpr std::size_t kHandedOffQueuedBlocks = 64;

// The file is written under an unfinished name and replaces path only once complete; the
// record names path itself, the file the user asked for.
std::unique_ptr<JobOutput> RecordedFile(const std::string& path, const OutputChoice& choice,
                                        const FileSite& site) {
    // A WAV or FLAC file gets its length in its header once it is complete.
    if ((choice.format == OutputFormat::Wav || choice.format == OutputFormat::Flac) &&
        IsStream(path)) {
        // Refused before any output is built, so nothing has been written to the pipe.
        throw JobRefusedError(Format(Tr("\"%s\" is a pipe: WAV and FLAC rewrite their header "
                                        "at the end, which a pipe cannot; Ogg, Opus and MP3 can"),
                                     path.c_str()));
    }
    FinishingGroup* const group = site.group;
    // The long queue only pays when the group runs more than one job; otherwise the usual queue is
    // kept.
    const std::size_t queued = group != nullptr && group->jobs() > 1
                                   ? kHandedOffQueuedBlocks
                                   : EncodingThread::kQueuedBlocks;
    // A group's own pool takes precedence over the site's, which is used only without a group.
    EncoderPool* const pool = group != nullptr ? &group->pool() : site.pool;
    // The stages are wrapped from the inside out: the writer of the unfinished file, its
    // replacement of path, the hand-off to the group, and the record outermost. The lambda copies
    // choice, queued and pool, so it stays valid after this function has returned.
    std::unique_ptr<JobOutput> output =
        std::make_unique<ReplacingOutput>(path, [choice, queued, pool](const std::string& written) {
            return MakeOutput(written, choice, queued, pool);
        });
    if (group != nullptr) {
        output = std::make_unique<HandedOffOutput>(std::move(output), path, *group);
    }
    return std::make_unique<RecordedOutput>(std::move(output), path, site.record);
}

std::string Position(int number, int count) {
    return std::to_string(number) + "/" + std::to_string(count);
}

// The title of part number of count: the chapter's heading, else the title given (or the
// file's name) with the part's number.
std::string PartTitle(const std::string& title, const std::string& heading,
                      const std::string& output_path, int number, int count) {
    if (!heading.empty()) {
        return heading;
    }
    // For an output log.ogg without a title, part 3 of 12 is called "log 3/12". The stem comes
    // from the path of the whole output, so the part's own file number does not show up in the
    // title.
    const std::string name =
        title.empty() ? std::filesystem::path(output_path).stem().string() : title;
    return name + " " + Position(number, count);
}

// The tags of part number of count: its title, and its position as the track.
FileTags PartTags(FileTags tags, const std::string& heading, const std::string& output_path,
                  int number, int count) {
    tags.title = PartTitle(tags.title, heading, output_path, number, count);
    tags.track = Position(number, count);
    return tags;
}

// Where the parts of a text break: at its chapter marks and after its split's minutes.
std::unique_ptr<PartBreaks> BreaksOf(JobEvents& events, PartedOutput& output,
                                     const PartChoice& parts, const GeneratorSettings& settings,
                                     const KeyingStyle& style) {
    // A minute counted in samples, 661500 at 11025 Hz, which also serves as the grace. A split of
    // 10 minutes therefore looks for a word gap from minute 10, takes a letter gap from minute 11
    // and cuts between elements from minute 12. A split of 0 minutes gives a length of 0, which
    // turns splitting off.
    const std::int64_t minute = kSecondsPerMinute * settings.SampleRate;
    return std::make_unique<PartBreaks>(events, output, parts.chapter_mark,
                                        parts.split_minutes * minute, minute,
                                        style.charset == Charset::kExtended, parts.starts);
}

}  // namespace

std::unique_ptr<JobOutput> MakeOutput(const std::string& path, const OutputChoice& choice,
                                      std::size_t queued_blocks, EncoderPool* pool) {
    // The WAV writer takes neither a queue nor a pool, so both arguments matter only to the
    // encoded formats.
    if (choice.format == OutputFormat::Wav) {
        return std::make_unique<WaveOutput>(path);
    }
    // A band's noise fills every silence an encoder could be cut in.
    EncoderSettings encoder = choice.encoder;
    encoder.without_silence = choice.band.snr_db.has_value();
    return std::make_unique<EncodedOutput>(path, choice.format, encoder, queued_blocks, pool);
}

Pipeline::Pipeline(const std::string& path, const OutputChoice& choice,
                   const GeneratorSettings& settings, JobEvents& events, FileSite site,
                   const KeyingStyle& style)
    : settings_(settings), events_(events), file_(RecordedFile(path, choice, site)) {
    // The file must exist before the band that writes into it, and the band before the answers
    // that write into the band. The members are declared in that order too, so they are destroyed
    // from the keyer's end back to the file.
    band_.emplace(*file_, choice.band, settings_);
    SpeakAnswers(choice, site, style);
}

Pipeline::Pipeline(const std::string& path, const OutputChoice& choice, const PartChoice& parts,
                   const PartLayout& layout, const GeneratorSettings& settings,
                   const KeyingStyle& style, JobEvents& events, FileSite site, FileCheck check)
    : settings_(settings), events_(events), tags_(choice.encoder.tags), path_(path) {
    const bool tagged = choice.format != OutputFormat::Wav;
    // PartedOutput calls the maker once for each part, in order, so made follows the part's
    // number. The lambda outlives this constructor and copies what it captures, but the record
    // inside site is a reference and must outlive the pipeline.
    OutputMaker make = [choice, layout, path, site, check, tagged,
                        made = 0](const std::string& part_path) mutable {
        // The check runs before the part's output is built, so a refused path is left as it was.
        check(part_path);
        ++made;
        if (!tagged) {
            return RecordedFile(part_path, choice, site);
        }
        OutputChoice part = choice;
        part.encoder.part = made;
        const std::size_t index = static_cast<std::size_t>(made - 1);
        // The layout was counted beforehand, so a part beyond it must still get sensible tags. It
        // has no heading, and the total grows with it: a fourth part under a layout of three is
        // tagged 4/4, not 4/3.
        part.encoder.tags =
            PartTags(choice.encoder.tags,
                     index < layout.headings.size() ? layout.headings[index] : std::string(), path,
                     made, std::max(layout.count, made));
        return RecordedFile(part_path, part, site);
    };
    std::function<void()> settle;
    if (site.group != nullptr) {
        // The group's pointer is copied, as site itself ends with this constructor. Without a
        // group settle stays empty and the files are renamed at once.
        settle = [group = site.group] { group->Wait(); };
    }
    parted_ = std::make_unique<PartedOutput>(path, std::move(make), true, std::move(settle));
    // The breaks must be built before SpeakAnswers, which looks at breaks_ to choose where its
    // events go.
    breaks_ = BreaksOf(events, *parted_, parts, settings, style);
    band_.emplace(*parted_, choice.band, settings_);
    SpeakAnswers(choice, site, style);
}

Pipeline::Pipeline(JobOutput& sink, const BandConditions& band, const GeneratorSettings& settings,
                   JobEvents& events)
    : settings_(settings), events_(events) {
    // The file, the parts, the breaks and the answers stay empty here, so output() is the band and
    // events() is the job's own. The caller owns the sink and must keep it alive as long as the
    // pipeline.
    band_.emplace(sink, band, settings_);
}

std::vector<PlaylistEntry> Pipeline::WrittenParts() const {
    std::vector<PlaylistEntry> entries;
    if (!parted_) {
        return entries;
    }
    const std::vector<std::int64_t>& lengths = parted_->Lengths();
    const std::vector<std::string>& headings = parted_->Headings();
    // The finished lengths set the count, since there may be one heading more, set for a part that
    // never got a sample. The total in the titles is therefore the number of parts written,
    // whatever the layout foretold.
    const int count = static_cast<int>(lengths.size());
    for (int number = 1; number <= count; ++number) {
        const auto index = static_cast<std::size_t>(number - 1);
        entries.push_back(
            {std::filesystem::path(parted_->FinishedPartPath(number)).filename().string(),
             PartTitle(tags_.title, index < headings.size() ? headings[index] : std::string(),
                       path_, number, count),
             lengths[index]});
    }
    return entries;
}

void Pipeline::SpeakAnswers(const OutputChoice& choice, const FileSite& site,
                            const KeyingStyle& style) {
    if (choice.speech.on && site.speech != nullptr) {
        // The answers come first in the chain of events, so that speech is written before the
        // breaks judge the character that follows it.
        JobEvents& next = breaks_ ? static_cast<JobEvents&>(*breaks_) : events_;
        spoken_ = std::make_unique<SpokenAnswers>(*band_, next, *site.speech, choice.speech,
                                                  settings_, style);
    }
}

PartLayout CountParts(const std::string& text_path, const std::string& output_path,
                      const OutputChoice& choice, const PartChoice& parts,
                      const GeneratorSettings& settings, const KeyingStyle& style) {
    // A stop ends the count too, which no progress bar follows.
    CallbackEvents events = StopEvents();
    // The limit is that of the chosen format, so an overlong part raises the same error in the
    // count as it would in a real file.
    const std::int64_t limit = MakeOutput(output_path, choice)->SampleLimit();
    // Passing false keeps Finish from renaming files that were never made, even with 100 parts or
    // more.
    PartedOutput counted(
        output_path,
        [limit](const std::string&) { return std::make_unique<DiscardedOutput>(limit); }, false);
    const std::unique_ptr<PartBreaks> breaks = BreaksOf(events, counted, parts, settings, style);
    RenderTextFile(settings, text_path, counted, *breaks, style);
    return PartLayout{counted.PartCount(), counted.Headings()};
}

}  // namespace tolvek::cli
