#include "cli/messages/usage_error_text.h"

#include <optional>
#include <regex>
#include <vector>

#include "cli/messages/i18n.h"

namespace tolvek::cli {

namespace {

// Two options of a rule the reader found broken: the option, and the one it needs or excludes.
struct BrokenRule {
    std::string option;
    std::string other;
};

// The commands the reader looked at, the whole command line first: its options are checked in
// this order, as the reader checks them.
std::vector<const CLI::App*> ParsedCommands(const CLI::App& app) {
    std::vector<const CLI::App*> commands = {&app};
    for (const CLI::App* command : app.get_subcommands()) {
        commands.push_back(command);
    }
    return commands;
}

// The first required option left out, as the reader finds it, or empty.
std::string MissingOption(const CLI::App& app) {
    for (const CLI::App* command : ParsedCommands(app)) {
        for (const CLI::Option* option : command->get_options()) {
            if (option->get_required() && option->count() == 0) {
                return option->get_name();
            }
        }
    }
    return {};
}

// The first option given without one it needs (needs) or with one it excludes (!needs).
std::optional<BrokenRule> BrokenPair(const CLI::App& app, bool needs) {
    for (const CLI::App* command : ParsedCommands(app)) {
        for (const CLI::Option* option : command->get_options()) {
            if (option->count() == 0) {
                continue;
            }
            for (const CLI::Option* other : needs ? option->get_needs() : option->get_excludes()) {
                if ((other->count() == 0) == needs) {
                    return BrokenRule{option->get_name(), other->get_name()};
                }
            }
        }
    }
    return std::nullopt;
}

// The one thing a finding of the reader names, by the shape of its English sentence. Only for
// the findings whose type carries no values and whose option the reader's state does not tell:
// a value that would not convert and a wrong number of values.
std::string Named(const std::string& text, const char* shape) {
    std::smatch match;
    return std::regex_match(text, match, std::regex(shape)) ? match[1].str() : std::string();
}

// Whether the option of that name, which takes one value, was given more than once on the
// command the reader was on.
bool GivenTwice(const CLI::App& app, const std::string& name) {
    for (const CLI::App* command : app.get_subcommands()) {
        const CLI::Option* option = command->get_option_no_throw(name);
        if (option != nullptr && option->get_items_expected_max() == 1 && option->count() > 1) {
            return true;
        }
    }
    return false;
}

std::string FindingText(const CLI::App& app, const CLI::Error& error) {
    const std::string text = error.what();
    std::smatch match;
    if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
        // The program's own checks speak the run's language already.
        return text;
    }
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        if (app.get_require_subcommand_min() > app.get_subcommands().size()) {
            return Tr("A command is needed: string, sine, text, practice or play.");
        }
        if (const std::string name = MissingOption(app); !name.empty()) {
            return Format(Tr("%s is missing."), name.c_str());
        }
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
        if (const std::optional<BrokenRule> rule = BrokenPair(app, false)) {
            return Format(Tr("%s and %s exclude each other"), rule->option.c_str(),
                          rule->other.c_str());
        }
    }
    if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr) {
        if (const std::optional<BrokenRule> rule = BrokenPair(app, true)) {
            return Format(Tr("%s needs %s too"), rule->option.c_str(), rule->other.c_str());
        }
    }
    if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
        if (std::regex_match(text, match, std::regex("Could not convert: (.*) = ([\\s\\S]*)"))) {
            return Format(Tr("%s: '%s' is not a valid value"), match[1].str().c_str(),
                          match[2].str().c_str());
        }
        if (const std::string name =
                Named(text,
                      "(.*): (?:too many inputs for a flag|Should be true/false or a "
                      "number)");
            !name.empty()) {
            return Format(Tr("%s takes no value"), name.c_str());
        }
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        if (std::regex_match(text, match, std::regex("(.*): [0-9]+ required .* missing"))) {
            return Format(Tr("%s needs a value"), match[1].str().c_str());
        }
        if (std::regex_match(text, match, std::regex(".* arguments to (.*), got [0-9]+")) ||
            std::regex_match(text, match, std::regex("(.*): At (?:least|Most) .*"))) {
            const std::string name = match[1].str();
            if (GivenTwice(app, name)) {
                return Format(Tr("%s was given more than once"), name.c_str());
            }
            return Format(Tr("%s was given the wrong number of values"), name.c_str());
        }
    }
    // A finding this program's options cannot give: no English words of the reader's.
    return Tr("The command line cannot be read.");
}

// The name of the command's positional argument (INPUT, TEXT), or empty where it has none.
std::string PositionalName(const CLI::App& app) {
    for (const CLI::App* command : app.get_subcommands()) {
        for (const CLI::Option* option : command->get_options()) {
            if (option->get_positional()) {
                return option->get_name(true, false);
            }
        }
    }
    return {};
}

// An argument that looks like an option where the command takes no such option: the way to
// give it as the command's positional argument.
std::string DashHint(const CLI::App& app, const std::vector<std::string>& unmatched) {
    const std::string positional = PositionalName(app);
    for (const std::string& argument : unmatched) {
        if (!positional.empty() && argument.size() > 1 && argument[0] == '-' &&
            argument[1] != '-') {
            return Format(Tr("No option is named %s; to give it as %s, put -- before it: -- %s"),
                          argument.c_str(), positional.c_str(), argument.c_str()) +
                   "\n";
        }
    }
    return {};
}

std::string UnmatchedText(const CLI::App& app, const std::vector<std::string>& unmatched) {
    std::string words;
    for (const std::string& argument : unmatched) {
        words += (words.empty() ? "" : " ") + argument;
    }
    return Format(Tr("Not understood: %s"), words.c_str()) + "\n" + DashHint(app, unmatched);
}

}  // namespace

std::string UsageErrorText(const CLI::App& app, const CLI::Error& error) {
    // What the reader matched to no option, in the order given (its own sentence turns it round).
    const std::vector<std::string> unmatched = app.remaining(true);
    // An argument not understood leaves the one it was meant to be missing: it is the cause.
    const bool extras = dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr ||
                        dynamic_cast<const CLI::RequiredError*>(&error) != nullptr;
    const std::string finding = extras && !unmatched.empty() ? UnmatchedText(app, unmatched)
                                                             : FindingText(app, error) + "\n";
    return finding + Format(Tr("Run with %s for more information."), "--help") + "\n";
}

}  // namespace tolvek::cli
