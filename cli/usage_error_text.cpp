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
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        if (const std::string words = Named(text,
                                            "The following arguments? (?:was|were) not "
                                            "expected: ([\\s\\S]*)");
            !words.empty()) {
            return Format(Tr("Not understood: %s"), words.c_str());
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

}  // namespace

std::string UsageErrorText(const CLI::Error& error) {
    return FindingText(error) + "\n" + Format(Tr("Run with %s for more information."), "--help") +
           "\n";
}

}  // namespace tolvek::cli
