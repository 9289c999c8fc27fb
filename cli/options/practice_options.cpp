/*
 * Registers the practice command's lesson options, turns the parsed values into a LessonPlan and
 * settles where the answer key is written. CLI11 refuses exclusive choices while parsing, so
 * PlanLesson can take the first source it finds set; limits that depend on another option's value
 * are checked there. PlanOnAirLesson then has the last word on the kind of lesson. KeyPathFor
 * needs only the same options and the output's name, and makes sure that the key replaces neither
 * the sound nor the word list.
 */
#include "cli/options/practice_options.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "cli/files/output_target.h"
#include "cli/lesson/lesson_characters.h"
#include "cli/messages/i18n.h"
#include "cli/options/on_air_lesson_options.h"
#include "cli/options/option_checks.h"
#include "synth/jobs/output_path.h"

namespace tolvek::cli {

namespace {

constexpr const char* kGroup = TrLater("Lesson");
// In minutes. The help text of --minutes repeats this number and has to change with it.
constexpr std::int32_t kLongestLesson = 600;
// K and M, the first lesson's two characters.
constexpr std::int32_t kDefaultKoch = 2;

// The option's name is passed in so that the error points at the option that holds the doubled
// character, --chars or --koch-order.
std::vector<std::string> CharactersOf(const char* option, const std::string& set) {
    try {
        return LessonCharacters(set);
    } catch (const std::invalid_argument& twice) {
        throw CLI::ValidationError(option,
                                   Format(Tr("the character %s comes twice"), twice.what()));
    }
}

// Whether the output is written straight through, where no key can stand beside it; what
// cannot be written at all is the job's to report.
bool GoesToDevice(const std::string& output) {
    // An exception counts as no device, so the caller goes on and the failure is not reported as a
    // problem with --key.
    try {
        return CheckOutputTarget(output) == TargetKind::Special;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void AddPracticeOptions(CLI::App& command, PracticeOptions& options) {
    // No range check is attached, because the upper limit is the length of --koch-order, which may
    // come later on the command line; PlanLesson checks it. The pointers kept in this function
    // serve the excludes calls further down.
    CLI::Option* koch =
        command
            .add_option("--koch", options.koch,
                        Tr("random groups of the first N characters of the Koch order "
                           "(default 2: K and M), the newest of them twice as often as each "
                           "other"))
            ->type_name("N")
            ->group(Tr(kGroup));
    CLI::Option* koch_order =
        command
            .add_option("--koch-order", options.koch_order,
                        Tr("the order in which the characters are learnt (spaces are left out)"))
            ->type_name("CHARS")
            ->capture_default_str()
            ->group(Tr(kGroup));
    CLI::Option* chars =
        command
            .add_option("--chars", options.chars,
                        Tr("random groups of these characters instead, the last one as the "
                           "newest (spaces are left out)"))
            ->type_name("SET")
            ->excludes(koch)
            ->excludes(koch_order)
            ->group(Tr(kGroup));
    // An exclusion in CLI11 works both ways, so each source names only those added before it.
    CLI::Option* words =
        command
            .add_option("--words", options.words_file,
                        Tr("random words from this list instead (words separated by spaces or "
                           "line ends; - for stdin)"))
            ->type_name("FILE")
            ->excludes(koch)
            ->excludes(koch_order)
            ->excludes(chars)
            ->group(Tr(kGroup));
    CLI::Option* callsigns =
        command
            .add_flag("--callsigns", options.callsigns,
                      Tr("random callsigns of common shapes instead, such as DL1ABC or K7QX"))
            ->excludes(koch)
            ->excludes(koch_order)
            ->excludes(chars)
            ->excludes(words)
            ->group(Tr(kGroup));
    // Words and callsigns come whole: a group's size is for the groups of characters.
    command.add_option("--group-size", options.group_size, Tr("characters in a group (1 to 20)"))
        ->type_name("N")
        ->check(InRange(1, 20))
        ->capture_default_str()
        ->excludes(words)
        ->excludes(callsigns)
        ->group(Tr(kGroup));
    command
        .add_option("--minutes", options.minutes,
                    Tr("minutes of sound the lesson holds (1 to 600)"))
        ->type_name("N")
        ->check(InRange(1, kLongestLesson))
        ->capture_default_str()
        ->group(Tr(kGroup));
    command
        .add_option("--key", options.key,
                    Tr("the answer key's file (default: the output's name with .txt)"))
        ->type_name("FILE")
        ->group(Tr(kGroup));
    // This has to stay last: it looks up --koch to --group-size by name and throws if one is not
    // there yet.
    AddOnAirLessonOptions(command, options);
}

LessonPlan PlanLesson(const PracticeOptions& options) {
    LessonPlan plan;
    plan.group_size = options.group_size;
    plan.minutes = options.minutes;
    // The order of these branches is no ranking, since the options behind them exclude each other.
    // The two character branches leave the kind as LessonPlan sets it, and the check after them
    // expects that to be kGroups for a lesson of characters.
    if (options.callsigns) {
        plan.kind = LessonPlan::Kind::kCallsigns;
    } else if (!options.words_file.empty()) {
        plan.kind = LessonPlan::Kind::kWords;
        plan.words_file = options.words_file;
    } else if (options.chars) {
        // Records which option supplied the characters, next to the characters themselves.
        plan.characters_option = "--chars";
        plan.characters = CharactersOf("--chars", *options.chars);
    } else {
        plan.characters_option = "--koch-order";
        std::vector<std::string> order = CharactersOf("--koch-order", options.koch_order);
        // The limit is the order's own length: 41 characters unless another order is given.
        if (order.empty()) {
            throw CLI::ValidationError("--koch-order", Tr("no character to draw from"));
        }
        const std::int32_t count = options.koch.value_or(kDefaultKoch);
        // The test for less than 1 comes first, so a negative count is never cast to a huge
        // unsigned number. With --koch-order KMR, 3 is accepted while 0 and 4 are refused.
        if (count < 1 || static_cast<std::size_t>(count) > order.size()) {
            throw CLI::ValidationError(
                "--koch", Format(Tr("%d is not between 1 and %s, the characters of the Koch "
                                    "order"),
                                 count, std::to_string(order.size()).c_str()));
        }
        // The count is at most the size here, so this only cuts the tail: with the default 2, K
        // and M remain. The last one left is the newest character of the lesson, so the order must
        // be kept.
        order.resize(static_cast<std::size_t>(count));
        plan.characters = order;
    }
    // Only --chars can bring an empty set this far, for example when it holds nothing but spaces;
    // the Koch branch has already refused an empty order and keeps at least one character. A
    // --contest or --qso lesson passes with its default Koch characters, its kind not being set
    // yet.
    if (plan.kind == LessonPlan::Kind::kGroups && plan.characters.empty()) {
        throw CLI::ValidationError("--chars", Tr("no character to draw from"));
    }
    // Runs once the characters are in place, because the emphasized ones are looked up among them.
    PlanOnAirLesson(options, plan);
    return plan;
}

std::string KeyPathFor(const std::string& output, const PracticeOptions& options) {
    std::string key = options.key;
    if (key.empty()) {
        // A device or pipe has no file name from which to derive the key's, so the user has to
        // give one.
        if (GoesToDevice(output)) {
            throw CLI::ValidationError(
                "--key", Tr("the sound goes to a device or a pipe: name the answer key's file "
                            "with --key"));
        }
        // "lesson.wav" gives "lesson.txt", and a name without an extension gains one. An output
        // called "lesson.txt" gives itself, which the comparison with the output below refuses.
        key = std::filesystem::path(output).replace_extension(".txt").string();
    }
    // A key given is not told to be given.
    const bool named = !options.key.empty();
    // The sound is keyed from the key's file, which a device or a pipe cannot be.
    if (named && GoesToDevice(key)) {
        throw CLI::ValidationError(
            "--key", Tr("the answer key must go to a file, not to a device or a pipe"));
    }
    // This applies to a given key and a derived one alike; named only picks the wording, so that
    // advice to use --key goes to those who have not used it.
    if (NameTheSameFile(key, output)) {
        throw CLI::ValidationError(
            "--key",
            Format(named ? Tr("the answer key would replace the sound file %s")
                         : Tr("the answer key would replace the sound file %s; name it with "
                              "--key"),
                   output.c_str()));
    }
    // The word list is read before the key is written: the key must not replace it.
    const std::string& words = options.words_file;
    // "-" is standard input and no file to be replaced. With --words lesson.txt and the output
    // lesson.wav, the derived key would be lesson.txt and overwrite the list, so it is refused.
    if (!words.empty() && words != "-" && NameTheSameFile(key, words)) {
        throw CLI::ValidationError(
            "--key",
            Format(named ? Tr("the answer key would replace the word list %s")
                         : Tr("the answer key would replace the word list %s; name it with "
                              "--key"),
                   words.c_str()));
    }
    return key;
}

}  // namespace tolvek::cli
