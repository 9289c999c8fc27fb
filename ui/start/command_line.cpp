/*
 * Looks for the help and version options with a parser of its own and prints the matching German
 * text to stdout. The chosen text also carries the result: an empty one prints nothing and returns
 * false, which leaves the start to go on.
 */
#include "ui/start/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

namespace tolvek {

bool AnswerCommandLine(int argc, char* argv[]) {
    QStringList arguments;
    // Starts at 0 because parse() takes the first entry for the program's name and skips it.
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // In the parser's default mode "-reverse" would count as the letters r, e, v and so on, and
    // its v would print the version.
    QCommandLineParser parser;
    // Qt's own options are single-dash words ("-reverse"), never bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({"h", "help"}, {});
    const QCommandLineOption version({"v", "version"}, {});
    parser.addOption(help);
    parser.addOption(version);
    // Unknown options are Qt's, or ignored as they always were.
    parser.parse(arguments);
    // Help wins when both options are given. parse() neither prints nor exits on an unknown
    // option, so "-platform offscreen" alone ends in the empty string here.
    const std::string text = parser.isSet(help)      ? HelpText()
                             : parser.isSet(version) ? VersionText()
                                                     : std::string();
    std::fputs(text.c_str(), stdout);
    return !text.empty();
}

std::string HelpText() {
    return "Aufruf: tolvek [Optionen]\n"
           "\n"
           "Tolvek schreibt Text als Morsezeichen in eine Wave-Datei. Im Fenster tippt man eine\n"
           "Zeichenkette oder wählt eine Textdatei, stellt Lautstärke, Tempo (Buchstaben pro\n"
           "Minute), Tonhöhe und Abtastrate ein, und das Programm tastet jedes Zeichen als\n"
           "Sinuston in eine WAV-Datei (mono, 16 Bit PCM). Ein dritter Befehl schreibt einen\n"
           "reinen Sinuston von 1 bis 100 Sekunden.\n"
           "\n"
           "Ohne Optionen öffnet sich das Fenster. Dieselben Aufträge ohne Fenster erledigt\n"
           "tolvek-cli.\n"
           "\n"
           "Optionen:\n"
           "  -h, --help     zeigt diese Hilfe und beendet das Programm\n"
           "  -v, --version  zeigt die Version und beendet das Programm\n"
           "\n"
           "Weitere Optionen wertet Qt aus, etwa -platform NAME (wie QT_QPA_PLATFORM).\n";
}

std::string VersionText() {
    // TOLVEK_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time.
    return "tolvek " TOLVEK_VERSION
           "\n"
           "Lizenz GPLv3+: GNU GPL Version 3 oder neuer <https://gnu.org/licenses/gpl.html>.\n"
           "Dies ist freie Software: Sie können sie verändern und weitergeben.\n"
           "Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.\n";
}

}  // namespace tolvek
