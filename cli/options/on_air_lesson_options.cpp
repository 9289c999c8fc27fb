/*
 * Registers the contest, contact, cut-number and emphasis options and later writes their parsed
 * values into a lesson plan. Registration looks up options that the practice command must already
 * have, which is why AddPracticeOptions calls it last. Planning also comes last in PlanLesson: it
 * may replace the kind chosen there, and it tests the emphasized characters against the character
 * set already in the plan. Contradictions that need both the options and the plan are raised as
 * CLI::ValidationError.
 */
#include "cli/options/on_air_lesson_options.h"

#include <algorithm>
#include <stdexcept>

#include "cli/lesson/lesson_characters.h"
#include "cli/messages/i18n.h"
#include "cli/options/option_checks.h"

namespace tolvek::cli {

namespace {

constexpr const char* kGroup = TrLater("Lesson");

// The last return takes "cqww" and any other text alike. Exact comparison is enough because the
// OneOf transform on --contest has already reduced the value to one of its four lower-case words.
// A new contest needs both a word there and a branch here, or it would be keyed as kCqww.
Contest ContestNamed(const std::string& name) {
    if (name == "arrldx") {
        return Contest::kArrlDx;
    }
    if (name == "serial") {
        return Contest::kSerial;
    }
    if (name == "cwt") {
        return Contest::kCwt;
    }
    return Contest::kCqww;
}

// The characters as the lessons key them: ASCII letters in capitals.
std::vector<std::string> EmphasizedOf(const std::string& set) {
    std::string upper = set;
    // Only a to z move, 'k' to 'K' for instance; the bytes of a multi-byte UTF-8 character lie
    // outside that range and pass through whole.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    // Capitals come first, so "kK" reaches LessonCharacters as "KK" and counts as the same
    // character given twice. The exception's text is the character itself, which fills the %s.
    try {
        return LessonCharacters(upper);
    } catch (const std::invalid_argument& twice) {
        throw CLI::ValidationError("--emphasize",
                                   Format(Tr("the character %s comes twice"), twice.what()));
    }
}

}  // namespace

void AddOnAirLessonOptions(CLI::App& command, PracticeOptions& options) {
    // get_option throws CLI::OptionNotFound for a name not yet registered, so these six must be
    // added to the command first. --minutes and --key are left out because they go with every kind
    // of lesson.
    const std::vector<CLI::Option*> sources = {
        command.get_option("--koch"),      command.get_option("--koch-order"),
        command.get_option("--chars"),     command.get_option("--words"),
        command.get_option("--callsigns"), command.get_option("--group-size")};
    CLI::Option* contest =
        command
            .add_option("--contest", options.contest,
                        Tr("contest exchanges to copy instead, one station to a line: 'cqww' "
                           "the call, 5NN and a zone; 'arrldx' the call, 5NN and a state or "
                           "province, or a power; 'serial' the call, 5NN and a serial number; "
                           "'cwt' the call, a name and a member number"))
            ->type_name("NAME")
            ->transform(OneOf({"cqww", "arrldx", "serial", "cwt"}))
            ->group(Tr(kGroup));
    CLI::Option* qso =
        command
            .add_flag("--qso", options.qso,
                      Tr("short ragchew contacts instead, one over to a line: calls, report, "
                         "name, town, rig, antenna, weather and 73 from built-in lists"))
            ->excludes(contest)
            ->group(Tr(kGroup));
    // CLI11 counts only options given on the command line, so the default values of --koch-order
    // and --group-size do not clash with --contest or --qso.
    for (CLI::Option* source : sources) {
        contest->excludes(source);
        qso->excludes(source);
    }
    // Either --contest or --qso will do for this flag, so the check waits for PlanOnAirLesson,
    // where the kind is settled.
    command
        .add_flag("--cut-numbers", options.cut_numbers,
                  Tr("key the numbers of --contest and --qso as operators cut them: 0 as T, 9 "
                     "as N, 1 as A, 5 as E; the answer key shows the digits"))
        ->group(Tr(kGroup));
    command
        .add_option("--emphasize", options.emphasize,
                    Tr("characters drawn three times as often in any lesson, such as those "
                       "still missed (spaces are left out); words, names and numbers that "
                       "hold them come three times as often"))
        ->type_name("CHARS")
        ->group(Tr(kGroup));
}

void PlanOnAirLesson(const PracticeOptions& options, LessonPlan& plan) {
    // With neither option the kind from PlanLesson stands. A contest or contact plan still carries
    // the default Koch characters, since the options that choose others are excluded, so from here
    // on the kind has to be asked before plan.characters is used.
    if (!options.contest.empty()) {
        plan.kind = LessonPlan::Kind::kContest;
        plan.contest = ContestNamed(options.contest);
    } else if (options.qso) {
        plan.kind = LessonPlan::Kind::kQso;
    }
    if (options.cut_numbers && plan.kind != LessonPlan::Kind::kContest &&
        plan.kind != LessonPlan::Kind::kQso) {
        throw CLI::ValidationError("--cut-numbers", Tr("only --contest and --qso have numbers "
                                                       "to cut"));
    }
    plan.cut_numbers = options.cut_numbers;
    plan.emphasized = EmphasizedOf(options.emphasize);
    if (plan.kind == LessonPlan::Kind::kWords) {
        return;  // any character a list may hold
    }
    // Groups draw their own characters; callsigns, exchanges and contacts letters and digits.
    const auto drawn = [&](const std::string& character) {
        // With --koch 2 the set is K and M, so --emphasize m passes and --emphasize r is refused.
        if (plan.kind == LessonPlan::Kind::kGroups) {
            return std::find(plan.characters.begin(), plan.characters.end(), character) !=
                   plan.characters.end();
        }
        // The size is in bytes, so a multi-byte character fails before its first byte is looked
        // at. For a callsign lesson "5" passes and "?" is refused.
        return character.size() == 1 && ((character[0] >= 'A' && character[0] <= 'Z') ||
                                         (character[0] >= '0' && character[0] <= '9'));
    };
    for (const std::string& character : plan.emphasized) {
        if (!drawn(character)) {
            throw CLI::ValidationError(
                "--emphasize",
                Format(Tr("%s is not one of the lesson's characters"), character.c_str()));
        }
    }
}

}  // namespace tolvek::cli
