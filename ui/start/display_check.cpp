#include "ui/start/display_check.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstring>
#include <vector>

#include "ui/start/platform_plugins.h"

namespace tolvek {

namespace {

// The options Qt takes from the command line that decide where the window opens.
struct QtOptions {
    std::optional<QString> platform;       // -platform
    std::optional<std::string> display;    // -display, which Qt's X platform reads
    std::optional<QString> plugin_folder;  // -platformpluginpath
};

// Read as Qt reads them: two leading dashes count as one, and an option without its value,
// at the end of the line, is no option.
QtOptions ReadQtOptions(int argc, char* argv[]) {
    QtOptions options;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string option = argv[i];
        if (option.starts_with("--")) {
            option.erase(0, 1);
        }
        if (option == "-platform") {
            options.platform = QString::fromLocal8Bit(argv[++i]);
        } else if (option == "-display") {
            options.display = argv[++i];
        } else if (option == "-platformpluginpath") {
            options.plugin_folder = QString::fromLocal8Bit(argv[++i]);
        }
    }
    return options;
}

struct Reach {
    bool reached = false;
    std::string reason;  // why not, when not
};

// Connects to the X server as Qt's X platform does, through libxcb, which that platform
// needs anyway; loaded at run time so that the program does not link against it. named_as
// says where the display's name came from, for the reason.
Reach ReachX(const std::string& display, const std::string& named_as) {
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
    Reach reach{true, {}};
    if (connect != nullptr && has_error != nullptr && disconnect != nullptr) {
        void* const connection = connect(display.c_str(), nullptr);
        reach.reached = has_error(connection) == 0;
        disconnect(connection);
    }
    ::dlclose(library);
    if (!reach.reached) {
        reach.reason = "kein X-Server antwortet auf " + named_as + display;
    }
    return reach;
}

// A socket file that is left over from a compositor that has gone refuses the connection.
Reach ReachWayland(const std::string& name) {
    const std::string runtime = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString();
    const std::string socket_path = name.front() == '/' ? name : runtime + "/" + name;
    const Reach gone{false, "kein Wayland-Compositor unter " + socket_path};
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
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
    return accepted ? Reach{true, {}} : gone;
}

std::string Message(const std::vector<std::string>& reasons) {
    std::string text = "Keine Anzeige erreichbar (";
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        text += (i == 0 ? "" : "; ") + reasons[i];
    }
    return text + ").\n";
}

// Where the window could open, and why not where it cannot.
class PlatformSearch {
public:
    explicit PlatformSearch(const QtOptions& options)
        : installed_(InstalledPlatforms(
              options.plugin_folder.value_or(qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH")))),
          display_(options.display.value_or(qEnvironmentVariable("DISPLAY").toStdString())),
          display_is_option_(options.display.has_value()),
          wayland_(qEnvironmentVariable("WAYLAND_DISPLAY").toStdString()) {}

    // A platform as Qt names it, "xcb" or "offscreen", perhaps with its ":" options.
    bool CanStart(const QString& named) {
        const QString name = named.section(u':', 0, 0).toLower();
        if (!installed_.contains(name)) {
            reasons_.push_back(NotInstalled(name));
            return false;
        }
        if (name == u"xcb") {
            return CanReachX();
        }
        if (name.startsWith(u"wayland")) {
            // The Wayland client library's own default, when no socket is named.
            return Reached(ReachWayland(wayland_.empty() ? "wayland-0" : wayland_));
        }
        return true;  // a platform of another kind needs no display of these
    }

    // The platforms to try when none is named, in Qt's order of preference; X alone when
    // -display names an X display.
    QStringList Unnamed() const {
        QStringList platforms;
        if (!wayland_.empty() && !display_is_option_) {
            platforms << QStringLiteral("wayland");
        }
        platforms << QStringLiteral("xcb");
        return platforms;
    }

    std::string Failure(bool named) const {
        std::vector<std::string> reasons = reasons_;
        if (!named && reasons.size() == 1 && display_.empty() && wayland_.empty()) {
            reasons = {"DISPLAY und WAYLAND_DISPLAY sind nicht gesetzt"};
        }
        return Message(reasons);
    }

private:
    bool CanReachX() {
        if (display_.empty()) {
            reasons_.push_back("DISPLAY ist nicht gesetzt");
            return false;
        }
        return Reached(ReachX(display_, display_is_option_ ? "-display " : "DISPLAY="));
    }

    bool Reached(const Reach& reach) {
        if (!reach.reached) {
            reasons_.push_back(reach.reason);
        }
        return reach.reached;
    }

    std::string NotInstalled(const QString& name) const {
        if (name.startsWith(u"wayland")) {
            return "Qts Wayland-Modul fehlt (Debian-Paket qt6-wayland)";
        }
        return "Qt hat keine Plattform „" + name.toStdString() + "“, nur " +
               installed_.join(QStringLiteral(", ")).toStdString();
    }

    QStringList installed_;
    std::string display_;
    bool display_is_option_;
    std::string wayland_;
    std::vector<std::string> reasons_;
};

}  // namespace

std::optional<std::string> ChooseDisplayPlatform(int argc, char* argv[]) {
    const QtOptions options = ReadQtOptions(argc, argv);
    PlatformSearch search(options);
    const QStringList named = options.platform.value_or(qEnvironmentVariable("QT_QPA_PLATFORM"))
                                  .split(u';', Qt::SkipEmptyParts);
    if (!named.isEmpty()) {
        // Qt tries the named platforms in turn and takes the first that starts.
        for (const QString& platform : named) {
            if (search.CanStart(platform)) {
                return std::nullopt;
            }
        }
        return search.Failure(true);
    }
    for (const QString& platform : search.Unnamed()) {
        if (search.CanStart(platform)) {
            qputenv("QT_QPA_PLATFORM", platform.toLocal8Bit());
            return std::nullopt;
        }
    }
    return search.Failure(false);
}

}  // namespace tolvek
