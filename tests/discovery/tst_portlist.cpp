// The serial devices the port box offers: stable names and device names of a device folder,
// what is known of each, ttyS only when it answers, refreshed while the dialog is open, and a
// stable name chosen and used over a real pseudo-terminal.
#include "bus/frame.h"
#include "discovery/frmproper.h"
#include "discovery/serialdevices.h"
#include "guihelpers.h"
#include "sim/ptyserver.h"
#include "sim/simbus.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>
#include "testmain.h"
#include <pty.h>
#include <unistd.h>

using namespace qv;
using namespace qv::test;

namespace {

// A device folder of plain files and links standing in for /dev.
struct FakeDev {
    QTemporaryDir dir;
    int master = -1, slave = -1;
    QString pty; // a real terminal, for the ttyS that answers

    FakeDev()
    {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0)
            pty = QString::fromLocal8Bit(name);
        QDir(dir.path()).mkpath(QStringLiteral("serial/by-id"));
    }
    ~FakeDev()
    {
        ::close(slave);
        ::close(master);
    }
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    bool file(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::WriteOnly);
    }
    bool link(const QString &name, const QString &target) const { return QFile::link(target, path(name)); }
};

QStringList paths(const QList<SerialDevice> &list)
{
    QStringList p;
    for (const SerialDevice &d : list)
        p << d.path;
    return p;
}

} // namespace

class TestPortList : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        setSerialDeviceFolder(QStringLiteral("/dev"));
        closeOthers();
    }

    // Stable names first, each saying which device it is; then the device names in counting
    // order; a ttyS only when it answers; consoles and links to nothing left out.
    void listing()
    {
        FakeDev dev;
        QVERIFY(dev.dir.isValid() && !dev.pty.isEmpty());
        for (const char *name : {"ttyUSB0", "ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS1", "tty0", "console", "ttyAMA0", "ttyprintk"})
            QVERIFY(dev.file(QString::fromLatin1(name)));
        QVERIFY(dev.link("ttyS0", dev.pty));         // a terminal with a port behind it
        QVERIFY(dev.link("ttyS4", "/dev/null"));     // opens, but is no terminal
        QVERIFY(dev.link("serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "../../ttyUSB0"));
        QVERIFY(dev.link("serial/by-id/usb-gone-if00-port0", "../../ttyUSB9"));
        const QList<KnownPort> known{{dev.path("ttyUSB0"), "FTDI", "FT232R USB UART"},
                                     {dev.path("ttyAMA0"), QString(), "ttyAMA0"}};

        const QList<SerialDevice> list = listSerialDevices(dev.dir.path(), known);
        QCOMPARE(paths(list), (QStringList{dev.path("serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"),
                                           dev.path("ttyACM0"), dev.path("ttyAMA0"), dev.path("ttyS0"),
                                           dev.path("ttyUSB0"), dev.path("ttyUSB2"), dev.path("ttyUSB10")}));
        QCOMPARE(list[0].device, dev.path("ttyUSB0"));
        QCOMPARE(list[0].note(), QStringLiteral("即 %1，FTDI FT232R USB UART").arg(dev.path("ttyUSB0")));
        QCOMPARE(list[1].note(), QString());
        QCOMPARE(list[3].note(), QStringLiteral("即 Com1"));
        QCOMPARE(list[4].note(), QStringLiteral("FTDI FT232R USB UART"));

        QVERIFY(serialDeviceAnswers(dev.pty));
        QVERIFY(!serialDeviceAnswers(dev.path("ttyS1")));
        QVERIFY(!serialDeviceAnswers(dev.path("no-such-device")));
    }

    // While the dialog is open an adapter plugged in shows and one pulled goes; the operator's
    // choice, or the text being typed, stays as it was.
    void refreshedWhileOpen()
    {
        FakeDev dev;
        QVERIFY(dev.file("ttyUSB0") && dev.file("ttyUSB1"));
        setSerialDeviceFolder(dev.dir.path());
        Gui g;
        FrmProper *d = showSerialDialog(g.f.ctx);
        auto *port = child<QComboBox>(d, "cboPort");
        QCOMPARE(d->foundDevices(), (QStringList{dev.path("ttyUSB0"), dev.path("ttyUSB1")}));
        QCOMPARE(port->itemText(0), QStringLiteral("Com1"));
        QCOMPARE(port->itemText(port->count() - 1), QStringLiteral("sim"));

        port->setCurrentIndex(port->findText(dev.path("ttyUSB1")));
        QVERIFY(dev.file("ttyACM0"));
        QVERIFY(dev.link("serial/by-id/usb-Prolific_PL2303-if00-port0", "../../ttyACM0"));
        QVERIFY(waitUntil([&] { return d->foundDevices().size() == 4; }));
        QCOMPARE(d->foundDevices().first(), dev.path("serial/by-id/usb-Prolific_PL2303-if00-port0"));
        QCOMPARE(port->currentText(), dev.path("ttyUSB1"));
        QCOMPARE(port->currentIndex(), port->findText(dev.path("ttyUSB1")));

        port->lineEdit()->setText(QStringLiteral("/dev/ttyUS"));
        port->lineEdit()->setCursorPosition(5);
        QVERIFY(QFile::remove(dev.path("ttyUSB1")));
        QVERIFY(waitUntil([&] { return !d->foundDevices().contains(dev.path("ttyUSB1")); }));
        QCOMPARE(port->currentText(), QStringLiteral("/dev/ttyUS"));
        QCOMPARE(port->lineEdit()->cursorPosition(), 5);

        // ComN keeps standing for its device.
        port->setEditText(QStringLiteral("Com3"));
        QCOMPARE(d->chosenPort(), QStringLiteral("Com3"));
        QCOMPARE(child<QLabel>(d, "LabDevice")->text(), QStringLiteral("打开设备：/dev/ttyS2"));
    }

    // A stable name that leads to a pseudo-terminal served by the simulator: picked in the
    // dialog, it says which device it is, and after OK the bus talks to the module through it.
    void stableNameOverPty()
    {
        Gui g;
        sim::SimBus served;
        served.add(sim::makeModule(7, QStringLiteral("566079")));
        sim::PtyServer server(&served);
        QString why;
        QVERIFY2(server.openPty(&why), qPrintable(why));
        FakeDev dev;
        const QString stable = dev.path("serial/by-id/usb-QV_RS485-if00-port0");
        QVERIFY(dev.link("serial/by-id/usb-QV_RS485-if00-port0", server.path()));
        setSerialDeviceFolder(dev.dir.path());

        FrmProper *d = showSerialDialog(g.f.ctx);
        auto *port = child<QComboBox>(d, "cboPort");
        port->setCurrentIndex(port->findText(stable));
        QCOMPARE(child<QLabel>(d, "LabDevice")->text(), QStringLiteral("打开设备：%1（即 %2）").arg(stable, server.path()));
        click(d, "cmdOK");
        QVERIFY(g.f.prompter.shown.isEmpty());
        QCOMPARE(g.f.port.spec(), stable);
        closeOthers(&g.main);

        g.f.bus.setTimeScale(1.0);
        QVERIFY2(g.f.bus.open(), qPrintable(g.f.bus.lastError()));
        const Request r{.frame = frame::readHolding(7, 0x0050, 8), .await = 21, .limitMs = 1000};
        const Reply reply = QCoro::waitFor(g.f.bus.exchange(r));
        QVERIFY2(reply.ok, qPrintable(reply.describe()));
        QCOMPARE(reply.bytes.mid(13, 6), QByteArray("566079"));
        g.f.bus.close();
        g.f.port.select(Port::simName());
    }
};

QV_TEST_MAIN(TestPortList)
#include "tst_portlist.moc"
