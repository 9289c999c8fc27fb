#include "wave/german_text.h"

#include <cstddef>

#include "wave/io_error.h"

namespace tolvek {

namespace {

struct GermanRow {
    FailureCode code;
    const char* text;  // each %s takes the next value
};

constexpr GermanRow kGermanTexts[] = {
    {FailureCode::kWorded, "%s"},
    {FailureCode::kFileNotFound, "Datei nicht gefunden"},
    {FailureCode::kPathNotFound, "Ungültiger Dateiname"},
    {FailureCode::kTooManyOpenFiles, "Zu viele geöffnete Dateien"},
    {FailureCode::kAccessDenied, "Dateizugriff verweigert"},
    {FailureCode::kReadBeyondEnd, "Versuch hinter dem Dateiende zu lesen"},
    {FailureCode::kDiskFull, "Zu wenig Speicherplatz"},
    {FailureCode::kInvalidNumericInput, "Ungültige numerische Eingabe"},
    {FailureCode::kOtherIoError, "E/A-Fehler %s"},
    {FailureCode::kDivisionByZero, "Gleitkommadivision durch Null"},
    {FailureCode::kNotAnInteger, "'%s' ist kein gültiger Integerwert"},
    {FailureCode::kWaveTooLarge, "Die Wave-Datei würde größer als 4 GB werden"},
    {FailureCode::kNegativeRate, "Die Abtastrate %s ist negativ"},
    {FailureCode::kRateTooHigh, "Die Abtastrate %s ist zu groß (höchstens %s)"},
    {FailureCode::kTempoNotPositive, "Das Tempo %s ist ungültig, es muss größer als 0 sein"},
    {FailureCode::kNegativeSineLength, "Die Sinuslänge %s ist negativ"},
    // The path in quotes on a line of its own: the box's full stop cannot be taken for part
    // of it, and a long path does not break the sentence.
    {FailureCode::kOutputIsTextFile,
     "Die Wave-Datei darf nicht die Textdatei selbst überschreiben:\n„%s“"},
    {FailureCode::kNotARegularFile,
     "„%s“ ist keine gewöhnliche Datei und kann nicht als Text gelesen werden"},
};

// The row's text with each %s replaced by the next value; a value's own "%s" stays as it is.
std::string Filled(const char* text, const std::vector<std::string>& values) {
    std::string filled;
    std::size_t next = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (c[0] == '%' && c[1] == 's') {
            filled += next < values.size() ? values[next] : std::string();
            ++next;
            ++c;
        } else {
            filled += *c;
        }
    }
    return filled;
}

}  // namespace

std::string GermanText(FailureCode code, const std::vector<std::string>& values) {
    for (const GermanRow& row : kGermanTexts) {
        if (row.code == code) {
            return Filled(row.text, values);
        }
    }
    return {};
}

std::string GermanText(const std::exception& failure) {
    if (const auto* error = dynamic_cast<const TolvekError*>(&failure)) {
        return GermanText(error->failure_code(), error->values());
    }
    return failure.what();
}

}  // namespace tolvek
