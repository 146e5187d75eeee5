#include "comm/PortListing.h"

#include <QFileInfo>
#include <QSerialPortInfo>

namespace {

// The registry value that names a port is read into seven bytes with the terminating zero.
constexpr qsizetype kMaxPortNameLength = 6;
const QLatin1String kComPrefix("com");

} // namespace

QStringList ListSerialPorts(const QString& configuredPort) {
    QStringList names;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
        names << port.portName();
#else
        names << port.systemLocation();
#endif
    }
#ifdef Q_OS_WIN
    Q_UNUSED(configuredPort)
    return FilterComPortNames(names);
#else
    return WithConfiguredPort(names, configuredPort);
#endif
}

QStringList FilterComPortNames(const QStringList& portNames) {
    QStringList result;
    for (const QString& name : portNames) {
        if (name.size() > kMaxPortNameLength) {
            break;
        }
        if (!name.startsWith(kComPrefix, Qt::CaseInsensitive)) {
            continue;
        }
        bool isNumber = false;
        const int number = name.mid(kComPrefix.size()).toInt(&isNumber);
        if (!isNumber || number < 1) {
            break;
        }
        result << name;
    }
    return result;
}

QStringList WithConfiguredPort(QStringList locations, const QString& configuredPort) {
    if (!configuredPort.isEmpty() && !locations.contains(configuredPort) &&
        QFileInfo::exists(configuredPort)) {
        locations << configuredPort;
    }
    return locations;
}
