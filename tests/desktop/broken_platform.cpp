// A platform plugin that Qt finds and loads, whose instance is no platform: Qt's start of
// the application then fails past anything the display check can see, as a plugin does that
// cannot start on this machine.

#include <QObject>

class BrokenPlatform : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                          "broken_platform.json")
};

#include "broken_platform.moc"
