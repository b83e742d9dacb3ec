#pragma once
#include <QString>
#include <optional>

namespace qv {

// Who may open a serial device: the group that owns it and the current user's standing in it.
struct DeviceAccess {
    QString device;              // the path examined
    QString group;               // the owning group's name (its number when it has no name)
    unsigned gid = 0;
    QString user;                // the current user's login name ("$USER" when unknown)
    bool carried = false;        // this process holds the group now (getgroups)
    bool listed = false;         // the group database lists the user in it (getgrouplist)
    bool groupReadWrite = false; // the group may read and write the device
};

// The device a QSerialPort name opens: a path as it is, a bare name ("ttyUSB0") under /dev.
QString serialSystemLocation(const QString &portName);

// Looks at the device (stat) and at the current user's groups. nullopt when the device cannot be
// examined or on systems without Unix groups.
std::optional<DeviceAccess> examineDevice(const QString &path);

// The operator's message for a device the system would not open for lack of permission: names the
// device and its group, says whether the current user is in it, and what to do about it.
QString permissionMessage(const DeviceAccess &access);

// The message for a port QSerialPort refused with PermissionError: the permission message when
// the system denies this user access to the device, an empty string otherwise (the port may be
// held by another program, or the cause cannot be told). Linux only; elsewhere always empty.
QString permissionDenied(const QString &portName);

} // namespace qv
