#pragma once
#include <QList>
#include <QString>

namespace qv {

// What the system's serial service says about a device it knows (QSerialPortInfo).
struct KnownPort {
    QString device; // "/dev/ttyUSB0"
    QString manufacturer;
    QString description;
};

// A serial device the port box offers.
struct SerialDevice {
    QString path;   // what the operator picks: "/dev/serial/by-id/usb-FTDI_…", "/dev/ttyUSB0"
    QString device; // the device it opens (a stable name's target; the path itself otherwise)
    QString manufacturer;
    QString description;
    int com = 0;    // N when the device is the one "ComN" stands for
    bool stable = false; // a stable name (a link under serial/by-id)

    // Shown beside the path: which device a stable name is, the maker and the description.
    QString note() const;
};

// The serial devices of a device folder ("/dev" on the machine, any folder in tests): the
// stable names under serial/by-id first, then the device names ttyUSB*, ttyACM*, the ttyS*
// that answer (known to the serial service, or a terminal whose driver has a port behind it)
// and any other device of the folder the serial service knows. Makers and descriptions come
// from `known`; a stable name takes them from the device it points to.
QList<SerialDevice> listSerialDevices(const QString &folder, const QList<KnownPort> &known);
QList<SerialDevice> listSerialDevices(const QString &folder);
// What the serial service knows now.
QList<KnownPort> knownPorts();

// Cheap fingerprint of a folder's serial devices (the names and the links' targets, no device
// opened): when it is unchanged, so is the list.
QString serialFolderStamp(const QString &folder);

// Whether a serial device answers: it opens, is a terminal, and its driver does not report
// an empty port (most /dev/ttyS* have no hardware behind them).
bool serialDeviceAnswers(const QString &path);

// The folder the port box looks in: "/dev" unless set (tests give a folder of their own).
QString serialDeviceFolder();
void setSerialDeviceFolder(const QString &folder);

} // namespace qv
