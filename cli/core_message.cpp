#include "cli/core_message.h"

#include <regex>
#include <vector>

#include "cli/i18n.h"

namespace tolvek::cli {

namespace {

// A text of the core with its parameters as %s, and the English message it is shown as.
struct CoreText {
    const char* german;
    const char* english;
};

// The German side is what the core writes; the catalogs' German for each English message
// must be the same text, which a test keeps so.
constexpr CoreText kCoreTexts[] = {
    {"Datei nicht gefunden", TrLater("File not found")},
    {"Ungültiger Dateiname", TrLater("Invalid file name")},
    {"Zu viele geöffnete Dateien", TrLater("Too many open files")},
    {"Dateizugriff verweigert", TrLater("File access denied")},
    {"Versuch hinter dem Dateiende zu lesen", TrLater("Read beyond end of file")},
    {"Zu wenig Speicherplatz", TrLater("Disk full")},
    {"Ungültige numerische Eingabe", TrLater("Invalid numeric input")},
    {"E/A-Fehler %s", TrLater("I/O error %s")},
    {"Gleitkommadivision durch Null", TrLater("Floating point division by zero")},
    {"'%s' ist kein gültiger Integerwert", TrLater("'%s' is not a valid integer value")},
    {"Die Wave-Datei würde größer als 4 GB werden", TrLater("The WAV file would grow beyond 4 GB")},
    {"Die Abtastrate %s ist negativ", TrLater("The sample rate %s is negative")},
    {"Die Abtastrate %s ist zu groß (höchstens %s)",
     TrLater("The sample rate %s is too high (at most %s)")},
    {"Das Tempo %s ist ungültig, es muss größer als 0 sein",
     TrLater("The tempo %s is not valid, it must be greater than 0")},
    {"Die Sinuslänge %s ist negativ", TrLater("The sine tone length %s is negative")},
    {"Die Wave-Datei darf nicht die Textdatei selbst überschreiben:\n„%s“",
     TrLater("The WAV file must not overwrite the text file itself:\n\"%s\"")},
    {"„%s“ ist keine gewöhnliche Datei und kann nicht als Text gelesen werden",
     TrLater("\"%s\" is not a regular file and cannot be read as text")},
};

// The German text as a pattern that takes the parameters' texts.
std::regex PatternOf(const std::string& german) {
    static const std::regex kSpecial(R"([.^$|()\[\]{}*+?\\])");
    const std::string escaped = std::regex_replace(german, kSpecial, R"(\$&)");
    return std::regex(std::regex_replace(escaped, std::regex("%s"), "([\\s\\S]*)"));
}

}  // namespace

std::string CoreMessage(const std::string& german) {
    for (const CoreText& text : kCoreTexts) {
        std::smatch match;
        if (std::regex_match(german, match, PatternOf(text.german))) {
            const std::string first = match.size() > 1 ? match[1].str() : std::string();
            const std::string second = match.size() > 2 ? match[2].str() : std::string();
            return Format(Tr(text.english), first.c_str(), second.c_str());
        }
    }
    return german;
}

}  // namespace tolvek::cli
