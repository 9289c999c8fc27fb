/*
 * Pins the German error texts and the codes behind them, table by table. An errno is turned into a
 * code, IoError turns a code into its message, and ErrorBoxText decides whether a message gets a
 * closing full stop. Each step is checked on its own, with literal expected values.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "synth/settings/errors.h"

namespace tolvek {
namespace {

TEST(ErrorBoxText, AddsAFullStopOnlyAfterACharacterAboveTheFullStop) {
    // The last character decides: '/' (0x2F) lies just above '.' (0x2E) and gets a stop, while '-'
    // (0x2D), ',' and ')' lie below it and get none. An empty message stays empty.
    const std::pair<std::string, std::string> cases[] = {
        {"Datei nicht gefunden", "Datei nicht gefunden."},
        {"E/A-Fehler 28", "E/A-Fehler 28."},
        {"'abc' ist kein gültiger Integerwert", "'abc' ist kein gültiger Integerwert."},
        {"Die Wave-Datei würde größer als 4 GB werden",
         "Die Wave-Datei würde größer als 4 GB werden."},
        {"Ende.", "Ende."},
        {"Halt!", "Halt!"},
        {"(höchstens 5)", "(höchstens 5)"},
        {"eins,", "eins,"},
        {"Bindestrich-", "Bindestrich-"},
        {"Leerzeichen ", "Leerzeichen "},
        {"Schrägstrich/", "Schrägstrich/."},
        {"Größe", "Größe."},  // the last byte of a UTF-8 letter lies above 0x7F
        {"", ""},
    };
    for (const auto& [message, shown] : cases) {
        EXPECT_EQ(ErrorBoxText(message), shown) << '"' << message << '"';
    }
}

TEST(IoError, MessagesByCode) {
    // Codes without a text of their own fall back to "E/A-Fehler" and the number, so 28 and 101
    // read differently.
    const std::pair<int, std::string> cases[] = {
        {2, "Datei nicht gefunden"},
        {3, "Ungültiger Dateiname"},
        {4, "Zu viele geöffnete Dateien"},
        {5, "Dateizugriff verweigert"},
        {100, "Versuch hinter dem Dateiende zu lesen"},
        {101, "Zu wenig Speicherplatz"},
        {106, "Ungültige numerische Eingabe"},
        {28, "E/A-Fehler 28"},
        {32, "E/A-Fehler 32"},
        {1, "E/A-Fehler 1"},
    };
    for (const auto& [code, message] : cases) {
        const IoError error(code);
        EXPECT_EQ(error.code(), code);
        // The expected side is a std::string, so the characters are compared, not pointers.
        EXPECT_EQ(error.what(), message) << code;
    }
}

// The conditions that a test cannot bring about for root; the others are met for real in
// the writer's and the jobs' tests.
TEST(IoError, LinuxErrorNumbersMapOntoTheConditions) {
    // Several errors share one code; EIO and EDQUOT come back unchanged.
    const std::pair<int, int> cases[] = {
        {EMFILE, 4}, {ENFILE, 4}, {EACCES, 5}, {EPERM, 5}, {EROFS, 5}, {EIO, EIO}, {EDQUOT, EDQUOT},
    };
    for (const auto& [error_number, code] : cases) {
        EXPECT_EQ(IoErrorCodeFromErrno(error_number, "out.wav"), code) << error_number;
    }
}

}  // namespace
}  // namespace tolvek
