/*
 * Probes the display servers before Qt starts and returns nothing when Qt may go on, or else a
 * message with the reasons. ChooseDisplayPlatform works out from the arguments and QT_QPA_PLATFORM
 * which servers are in question, then tries Wayland before X, each only if its variable is set,
 * and collects a platform name or a reason from each try. One reachable server is enough. It must
 * run before the QApplication is made, which reads the QT_QPA_PLATFORM that may be set here.
 */
#include "ui/display_check.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstring>
#include <vector>

namespace tolvek {

namespace {

struct Reach {
    bool reached = false;
    std::string reason;  // why not, when not
};

// Connects to the X server as Qt's X platform does, through libxcb, which that platform
// needs anyway; loaded at run time so that the program does not link against it.
Reach ReachX(const std::string& display) {
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    void* const library = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return {true, {}};  // Qt's X platform cannot load without it and says so itself
    }
    const auto connect = reinterpret_cast<Connect>(::dlsym(library, "xcb_connect"));
    const auto has_error = reinterpret_cast<HasError>(::dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "xcb_disconnect"));
    // Counts as reached unless a real attempt fails: with a symbol missing, the decision is left
    // to Qt.
    Reach reach{true, {}};
    if (connect != nullptr && has_error != nullptr && disconnect != nullptr) {
        // xcb_connect does not return null on failure but a connection in an error state, which
        // has to be disconnected as well.
        void* const connection = connect(display.c_str(), nullptr);
        reach.reached = has_error(connection) == 0;
        disconnect(connection);
    }
    ::dlclose(library);
    if (!reach.reached) {
        reach.reason = "kein X-Server antwortet auf DISPLAY=" + display;
    }
    return reach;
}

bool WaylandPluginInstalled() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty();
}

// A socket file that is left over from a compositor that has gone refuses the connection.
Reach ReachWayland(const std::string& name) {
    const std::string runtime = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString();
    // The name "wayland-0" with the runtime folder "/run/user/1000" gives
    // "/run/user/1000/wayland-0"; an absolute name is taken as it stands. The name must not be
    // empty, as front() needs a character; the caller checks that.
    const std::string socket_path = name.front() == '/' ? name : runtime + "/" + name;
    const Reach gone{false, "kein Wayland-Compositor unter " + socket_path};
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The closing zero needs room too: where sun_path holds 108 bytes, as on Linux, a path of 107
    // fits and one of 108 is refused.
    if (socket_path.size() >= sizeof address.sun_path) {
        return gone;
    }
    std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool accepted =
        fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!accepted) {
        return gone;
    }
    // Looked at only after the compositor has accepted, so that the missing module is named just
    // where it is the obstacle.
    if (!WaylandPluginInstalled()) {
        return {false, "Qts Wayland-Modul fehlt (Debian-Paket qt6-wayland)"};
    }
    return {true, {}};
}

bool PlatformGivenAsArgument(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return true;
        }
    }
    return false;
}

// The reasons "a" and "b" give "Keine Anzeige erreichbar (a; b)." and a line break.
std::string Message(const std::vector<std::string>& reasons) {
    std::string text = "Keine Anzeige erreichbar (";
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        text += (i == 0 ? "" : "; ") + reasons[i];
    }
    return text + ").\n";
}

}  // namespace

std::optional<std::string> ChooseDisplayPlatform(int argc, char* argv[]) {
    if (PlatformGivenAsArgument(argc, argv)) {
        return std::nullopt;
    }
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    const QStringList named = chosen.split(u';', Qt::SkipEmptyParts);
    // An unset or empty variable names no platform, and then both servers are asked.
    bool x_asked = named.isEmpty();
    bool wayland_asked = named.isEmpty();
    for (const QString& platform : named) {
        if (platform == u"xcb") {
            x_asked = true;
        } else if (platform.startsWith(u"wayland")) {
            wayland_asked = true;
        } else {
            // One such name anywhere in the list is enough: "xcb;offscreen" returns here with no
            // server tried.
            return std::nullopt;  // another platform needs no display of these
        }
    }
    QStringList reachable;
    std::vector<std::string> reasons;
    const std::string wayland = qEnvironmentVariable("WAYLAND_DISPLAY").toStdString();
    if (wayland_asked && !wayland.empty()) {
        const Reach reach = ReachWayland(wayland);
        reach.reached ? void(reachable << QStringLiteral("wayland"))
                      : reasons.push_back(reach.reason);
    }
    const std::string x = qEnvironmentVariable("DISPLAY").toStdString();
    if (x_asked && !x.empty()) {
        const Reach reach = ReachX(x);
        reach.reached ? void(reachable << QStringLiteral("xcb")) : reasons.push_back(reach.reason);
    }
    if (!reachable.isEmpty()) {
        if (named.isEmpty()) {
            // With both servers reachable this sets "wayland;xcb", which Qt tries in that order. A
            // list named by hand stays untouched, even if only part of it is reachable.
            qputenv("QT_QPA_PLATFORM", reachable.join(u';').toLocal8Bit());
        }
        return std::nullopt;
    }
    // A failed try is reported alone; unset variables are named only when nothing could be tried.
    if (!reasons.empty()) {
        return Message(reasons);
    }
    if (x_asked && x.empty()) {
        reasons.push_back(wayland_asked && wayland.empty()
                              ? "DISPLAY und WAYLAND_DISPLAY sind nicht gesetzt"
                              : "DISPLAY ist nicht gesetzt");
    } else if (wayland_asked && wayland.empty()) {
        reasons.push_back("WAYLAND_DISPLAY ist nicht gesetzt");
    }
    return Message(reasons);
}

}  // namespace tolvek
