// Each condition keeps its message whatever its number; every other failure reads
// "E/A-Fehler N" with the system's number, also where N is a code of the message table.

#include <gtest/gtest.h>

#include <cerrno>

#include "synth/settings/errors.h"
#include "wave/io_error.h"

namespace tolvek {
namespace {

TEST(IoErrorFromErrno, ChoosesTheMessageByTheConditionNotByTheNumber) {
    const std::pair<int, const char*> cases[] = {
        {ENOENT, "Datei nicht gefunden."},
        {ENOTDIR, "Ungültiger Dateiname."},
        {EMFILE, "Zu viele geöffnete Dateien."},
        {ENFILE, "Zu viele geöffnete Dateien."},
        {EACCES, "Dateizugriff verweigert."},
        {EPERM, "Dateizugriff verweigert."},
        {EROFS, "Dateizugriff verweigert."},
        {EISDIR, "Dateizugriff verweigert."},
        // System numbers that are codes of the table, where they name other conditions.
        {ESRCH, "E/A-Fehler 3."},
        {EINTR, "E/A-Fehler 4."},
        {EIO, "E/A-Fehler 5."},
        {ENETUNREACH, "E/A-Fehler 101."},
        {ECONNRESET, "E/A-Fehler 104."},
        {ENOBUFS, "E/A-Fehler 105."},
        {EISCONN, "E/A-Fehler 106."},
        {ENOSPC, "E/A-Fehler 28."},
        {EDQUOT, "E/A-Fehler 122."},
    };
    for (const auto& [error_number, shown] : cases) {
        const IoError error = IoErrorFromErrno(error_number, "out.wav");
        EXPECT_EQ(ErrorBoxText(error.what()), shown) << error_number;
    }
}

TEST(IoErrorFromErrno, KeepsTheCodesOfTheNamedConditionsAndTheSystemsNumberOtherwise) {
    struct Case {
        int error_number;
        int code;
        bool other_system_error;
    };
    const Case cases[] = {
        {ENOENT, kErrorFileNotFound, false},
        {ENOTDIR, kErrorPathNotFound, false},
        {EMFILE, kErrorTooManyOpenFiles, false},
        {EACCES, kErrorAccessDenied, false},
        {EIO, EIO, true},
        {ENETUNREACH, ENETUNREACH, true},
    };
    for (const Case& c : cases) {
        const IoError error = IoErrorFromErrno(c.error_number, "out.wav");
        EXPECT_EQ(error.code(), c.code) << c.error_number;
        EXPECT_EQ(error.is_other_system_error(), c.other_system_error) << c.error_number;
    }
}

}  // namespace
}  // namespace tolvek
