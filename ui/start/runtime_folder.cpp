/*
 * Makes or reuses a runtime folder for the effective user and names it in XDG_RUNTIME_DIR once it
 * has proved private.
 */
#include "ui/start/runtime_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QString>
#include <QtGlobal>

namespace tolvek {

namespace {

QString UserName() {
    const passwd* entry = ::getpwuid(::geteuid());
    return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString::number(::geteuid());
}

// lstat() does not follow a symbolic link, so a link to a private folder fails S_ISDIR.
bool IsPrivateFolder(const QByteArray& path) {
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0700;
}

}  // namespace

void ProvideRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        return;
    }
    const QByteArray path = QDir(QDir::tempPath()).filePath("runtime-" + UserName()).toLocal8Bit();
    ::mkdir(path.constData(), 0700);
    // mkdir() also fails when the folder is there from an earlier run, so this check decides, not
    // its result.
    if (IsPrivateFolder(path)) {
        qputenv("XDG_RUNTIME_DIR", path);
    }
}

}  // namespace tolvek
