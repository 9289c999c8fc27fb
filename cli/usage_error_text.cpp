#include "cli/usage_error_text.h"

#include <regex>

#include "cli/i18n.h"

namespace tolvek::cli {

namespace {

// The one thing a finding of the reader names, by the shape of its English sentence.
std::string Named(const std::string& text, const char* shape) {
    std::smatch match;
    return std::regex_match(text, match, std::regex(shape)) ? match[1].str() : std::string();
}

std::string FindingText(const CLI::Error& error) {
    const std::string text = error.what();
    std::smatch match;
    if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
        // The program's own checks speak the run's language already.
        return text;
    }
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        if (text == "A subcommand is required") {
            return Tr("A command is needed: string, sine, text or practice.");
        }
        if (const std::string name = Named(text, "(.*) is required"); !name.empty()) {
            return Format(Tr("%s is missing."), name.c_str());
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
            return Format(Tr("%s was given the wrong number of values"), match[1].str().c_str());
        }
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr &&
        std::regex_match(text, match, std::regex("(.*) excludes (.*)"))) {
        return Format(Tr("%s and %s exclude each other"), match[1].str().c_str(),
                      match[2].str().c_str());
    }
    if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr &&
        std::regex_match(text, match, std::regex("(.*) requires (.*)"))) {
        return Format(Tr("%s needs %s too"), match[1].str().c_str(), match[2].str().c_str());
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
    const std::string finding =
        extras && !unmatched.empty() ? UnmatchedText(app, unmatched) : FindingText(error) + "\n";
    return finding + Format(Tr("Run with %s for more information."), "--help") + "\n";
}

}  // namespace tolvek::cli
