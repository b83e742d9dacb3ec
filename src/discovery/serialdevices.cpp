/*
 * Builds the list of serial devices a port box offers from one device folder, with no open ports
 * involved except to probe ttyS names. The stable links under serial/by-id come first, each
 * resolved to the device it points to. Then come the folder's tty names, kept by name or because
 * the serial service knows them, and any other device of the folder the service knows. Makers and
 * descriptions are looked up by exact device path in a KnownPort list. The folder lives in one
 * function-local static that the getter and setter share. serialFolderStamp gives a cheap string
 * that changes whenever the names or links change.
 */
#include "discovery/serialdevices.h"
#include "base/tr.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSet>
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace qv {

namespace {

QString &deviceFolderSetting()
{
    // Starts as "/dev"; setSerialDeviceFolder overwrites it for every later caller.
    static QString folder = QStringLiteral("/dev");
    return folder;
}

QString byIdFolder(const QString &folder) { return QDir(folder).filePath(QStringLiteral("serial/by-id")); }

// ttySn is the device "Com(n+1)" stands for.
int comOfDeviceName(const QString &name)
{
    // One to three digits only: ttyS0 gives 1 and ttyS15 gives 16, while ttyS1234 or ttyS gives 0,
    // which means no COM number.
    static const QRegularExpression re(QStringLiteral("^ttyS([0-9]{1,3})$"));
    const auto m = re.match(name);
    return m.hasMatch() ? m.captured(1).toInt() + 1 : 0;
}

// A device named by a tty driver of serial adapters and UARTs.
bool serialDeviceName(const QString &name)
{
    // Any ttyS name that comOfDeviceName accepts counts here as well.
    return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"))
           || comOfDeviceName(name) > 0;
}

const KnownPort *knownFor(const QList<KnownPort> &known, const QString &device)
{
    // Linear scan where the first equal device wins; the pointer stays valid only while `known`
    // lives.
    for (const KnownPort &k : known)
        if (k.device == device)
            return &k;
    return nullptr;
}

// Device names sort as a person counts: ttyUSB2 before ttyUSB10.
bool deviceNameLess(const QString &a, const QString &b)
{
    // The lazy prefix leaves every trailing digit to the second group, so "ttyUSB10" splits as
    // "ttyUSB" and "10".
    static const QRegularExpression digits(QStringLiteral("^(.*?)([0-9]+)$"));
    const auto ma = digits.match(a), mb = digits.match(b);
    // Numbers are compared only when the prefixes match, so ttyUSB2 against ttyUSB10 compares 2 <
    // 10; ttyACM0 against ttyUSB0 falls back to plain string order.
    if (ma.hasMatch() && mb.hasMatch() && ma.captured(1) == mb.captured(1))
        return ma.captured(2).toInt() < mb.captured(2).toInt();
    return a < b;
}

} // namespace

QString SerialDevice::note() const
{
    QStringList parts;
    if (stable)
        parts << QvTr::tr("即 %1").arg(device);
    if (com > 0)
        parts << QvTr::tr("即 Com%1").arg(com);
    // Joining then simplifying drops the extra blank when one of the two is empty, so a maker with
    // no description gives just the maker.
    const QString about = QStringList{manufacturer, description}.join(QLatin1Char(' ')).simplified();
    if (!about.isEmpty())
        parts << about;
    // A stable link to /dev/ttyUSB0 with a maker and no description gives two parts: the device,
    // then the maker.
    return parts.join(QvTr::tr("，"));
}

QString serialDeviceFolder() { return deviceFolderSetting(); }

void setSerialDeviceFolder(const QString &folder) { deviceFolderSetting() = folder; }

QList<KnownPort> knownPorts()
{
    QList<KnownPort> list;
    // A fresh snapshot on every call; the one-argument listSerialDevices calls this each time.
    for (const QSerialPortInfo &i : QSerialPortInfo::availablePorts())
        list.append({i.systemLocation(), i.manufacturer(), i.description()});
    return list;
}

bool serialDeviceAnswers(const QString &path)
{
#ifdef Q_OS_LINUX
    // Non-blocking, so that a modem line without carrier does not hold the open.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // A path that cannot be opened (missing, busy, no permission) counts as not answering.
    if (fd < 0)
        return false;
    bool answers = ::isatty(fd) == 1;
    struct serial_struct serial {};
    // A driver that does not support TIOCGSERIAL keeps the isatty result; only a driver that
    // reports PORT_UNKNOWN rules the device out.
    if (answers && ::ioctl(fd, TIOCGSERIAL, &serial) == 0)
        answers = serial.type != PORT_UNKNOWN;
    ::close(fd);
    return answers;
#else
    // Off Linux, existence alone counts as answering.
    return QFileInfo::exists(path);
#endif
}

QString serialFolderStamp(const QString &folder)
{
    // Only names and link targets go in, so a ttyS that starts or stops answering leaves the stamp
    // unchanged.
    QStringList names = QDir(folder).entryList({QStringLiteral("tty*")}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    const QDir byId(byIdFolder(folder));
    for (const QFileInfo &link : byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        names << link.fileName() + QLatin1Char('>') + link.symLinkTarget();
    // Sorting makes the stamp independent of directory order, so equal folders give equal strings.
    names.sort();
    return names.join(QLatin1Char('\n'));
}

QList<SerialDevice> listSerialDevices(const QString &folder, const QList<KnownPort> &known)
{
    QList<SerialDevice> stable, named;
    const QDir dir(folder);
    // Empty when the folder does not exist; inFolder then keeps the canonical target as it is.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    // The device path as the folder names it (the links' targets are canonical paths).
    auto inFolder = [&](const QString &canonical) {
        const QFileInfo t(canonical);
        // With folder "/dev" and target "/dev/ttyUSB0" this gives dir.filePath("ttyUSB0"). If the
        // folder is reached through a link, the target is respelled under the folder's own path,
        // so it matches known ports and named entries by exact string.
        return !canonicalFolder.isEmpty() && t.absolutePath() == canonicalFolder ? dir.filePath(t.fileName()) : canonical;
    };
    auto describe = [&](SerialDevice &d) {
        if (const KnownPort *k = knownFor(known, d.device)) {
            d.manufacturer = k->manufacturer;
            d.description = k->description;
        }
    };

    // Stable names: the links udev keeps for each adapter, whichever ttyUSBn it became.
    const QDir byId(byIdFolder(folder));
    for (const QFileInfo &link : byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString target = link.canonicalFilePath();
        // canonicalFilePath is empty for a dangling link.
        if (target.isEmpty())
            continue; // a link to nothing: the adapter is going
        SerialDevice d;
        d.path = link.filePath();
        // The same device also shows up in the named list under its own name; only `path` differs.
        d.device = inFolder(target);
        d.stable = true;
        describe(d);
        stable.append(d);
    }

    QSet<QString> listed;
    // The System filter is needed because device nodes are not regular files.
    QStringList names = dir.entryList({QStringLiteral("tty*")}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(), deviceNameLess);
    for (const QString &name : names) {
        SerialDevice d;
        d.path = d.device = dir.filePath(name);
        const bool isKnown = knownFor(known, d.device) != nullptr;
        d.com = comOfDeviceName(name);
        if (d.com > 0) {
            // Only ttyS names the serial service does not know are probed, which means opening the
            // device.
            if (!isKnown && !serialDeviceAnswers(d.device))
                continue;
        } else if (!serialDeviceName(name) && !isKnown) {
            continue; // consoles, pseudo-terminals and the like
        }
        describe(d);
        named.append(d);
        listed.insert(d.device);
    }
    // Devices of the folder the serial service knows under other names (ttyAMA0, rfcomm0 …).
    for (const KnownPort &k : known) {
        // Known ports outside this folder are dropped, and `listed` keeps any device from
        // appearing twice.
        if (listed.contains(k.device) || QFileInfo(k.device).absolutePath() != dir.absolutePath())
            continue;
        SerialDevice d;
        d.path = d.device = k.device;
        describe(d);
        named.append(d);
        listed.insert(d.device);
    }
    // Stable names always come before the plain device names.
    return stable + named;
}

QList<SerialDevice> listSerialDevices(const QString &folder) { return listSerialDevices(folder, knownPorts()); }

} // namespace qv
