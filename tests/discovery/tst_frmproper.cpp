// The serial settings dialog: preselection from the port's settings, OK and Cancel, the four
// stored keys, refusals with the port service's text, and the search dialog refreshed.
#include "fixture.h"
#include "guihelpers.h"
#include "discovery/frmproper.h"
#include "core/port.h"
#include "core/session.h"
#include "bus/seriallink.h"
#include "discovery/frmsearch.h"
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include "testmain.h"
#include <pty.h>
#include <unistd.h>

using namespace qv;
using namespace qv::test;

namespace {

QString text(QWidget *d, const char *combo) { return child<QComboBox>(d, combo)->currentText(); }

QSettings store() { return QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName()); }

} // namespace

class TestFrmProper : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qv::test::keepSettingsIn(m_config.path());
    }
    void init() { store().clear(); }

    void preselect_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("flow");
        QTest::addColumn<QStringList>("shown"); // speed, parity, data bits, stop bits
        QTest::addColumn<int>("parityCode");
        QTest::newRow("9600,n,8,1") << "9600,n,8,1" << 0 << QStringList{"9600", "无", "8", "1"} << 0;
        QTest::newRow("115200,e,8,1.5") << "115200,e,8,1.5" << 0 << QStringList{"115200", "偶校验", "8", "1.5"} << 2;
        QTest::newRow("4800,o,7,2 RTS") << "4800,o,7,2" << 2 << QStringList{"4800", "奇校验", "7", "2"} << 1;
        QTest::newRow("1200,m,8,1 Xon/RTS") << "1200,m,8,1" << 3 << QStringList{"1200", "标志", "8", "1"} << 3;
        QTest::newRow("19200,s,5,1.5 Xon/Xoff") << "19200,s,5,1.5" << 1 << QStringList{"19200", "空格", "5", "1.5"} << 4;
    }
    void preselect()
    {
        QFETCH(QString, settings);
        QFETCH(int, flow);
        QFETCH(QStringList, shown);
        QFETCH(int, parityCode);
        Gui g;
        auto line = LineSettings::parse(settings);
        QVERIFY(line);
        line->flow = flow;
        QVERIFY(g.f.port.applyLine(*line));
        g.f.session.ParityCode = -1;
        FrmProper *d = showSerialDialog(g.f.ctx);
        QCOMPARE(d->windowTitle(), QStringLiteral("串口通讯设置"));
        QCOMPARE((QStringList{text(d, "cboSpeed"), text(d, "cboParity"), text(d, "cboDataBits"), text(d, "cboStopBits")}), shown);
        QCOMPARE(g.f.session.ParityCode, parityCode);
        QVERIFY(child<QRadioButton>(d, QStringLiteral("optFlow(%1)").arg(flow))->isChecked());
        QCOMPARE(d->flow(), flow);
        QCOMPARE(text(d, "cboPort"), QStringLiteral("sim"));
        QVERIFY(g.main.isEnabled()); // the settings dialog leaves the main window enabled
    }

    void comboContents()
    {
        Gui g;
        QVERIFY(g.f.port.select(QStringLiteral("Com3")));
        FrmProper *d = showSerialDialog(g.f.ctx);
        auto *port = child<QComboBox>(d, "cboPort");
        QCOMPARE(port->itemText(0), QStringLiteral("Com1"));
        QCOMPARE(port->itemText(29), QStringLiteral("Com30"));
        QCOMPARE(port->currentIndex(), 2);
        QVERIFY(port->findText(QStringLiteral("sim")) >= 30);
        QCOMPARE(child<QComboBox>(d, "cboSpeed")->count(), 8);
        QCOMPARE(child<QComboBox>(d, "cboParity")->itemText(0), QStringLiteral("偶校验"));
        QCOMPARE(child<QComboBox>(d, "cboStopBits")->itemText(1), QStringLiteral("1.5"));
        // The device a choice opens.
        QCOMPARE(child<QLabel>(d, "LabDevice")->text(), QStringLiteral("打开设备：%1").arg(Port::deviceFor("Com3")));
        port->setEditText(QStringLiteral("/dev/serial/by-id/usb-adapter"));
        QCOMPARE(child<QLabel>(d, "LabDevice")->text(), QStringLiteral("打开设备：/dev/serial/by-id/usb-adapter"));
        port->setEditText(QStringLiteral("sim"));
        QCOMPARE(child<QLabel>(d, "LabDevice")->text(), QStringLiteral("打开设备：内置模拟总线"));
    }

    // OK on an open port with the same port: settings and flow change, the port stays open, the
    // four keys are written, and the search dialog shows the port and the new baud rate.
    void okSamePort()
    {
        Gui g;
        QVERIFY(g.f.bus.open());
        FrmProper *d = openSerialSettings(g.f.ctx); // as the main window and the search dialog open it
        child<QComboBox>(d, "cboSpeed")->setCurrentIndex(4);  // 19200
        child<QComboBox>(d, "cboParity")->setCurrentIndex(0); // 偶校验
        child<QRadioButton>(d, "optFlow(1)")->click();
        click(d, "cmdOK");
        QVERIFY(waitUntil([] { return !window("frmProper"); }));
        QVERIFY(g.f.prompter.shown.isEmpty());
        QVERIFY(g.f.bus.isOpen());
        QCOMPARE(g.f.port.settingsString(), QStringLiteral("19200,e,8,1"));
        QCOMPARE(g.f.port.line().flow, 1);
        QSettings s = store();
        s.beginGroup(QStringLiteral("Properties"));
        QCOMPARE(s.value("Settings").toString(), QStringLiteral("19200,e,8,1"));
        QCOMPARE(s.value("CommPort").toString(), QStringLiteral("sim"));
        QCOMPARE(s.value("Handshaking").toString(), QStringLiteral("1"));
        QCOMPARE(s.value("Echo").toString(), QStringLiteral("False"));
        QWidget *search = window("frmSearch");
        QVERIFY(search);
        QCOMPARE(child<QLabel>(search, "Label2(2)")->text(), QStringLiteral("sim"));
        QCOMPARE(child<QLabel>(search, "Label2(3)")->text(), QStringLiteral("19200"));
    }

    // Another port: the old one is closed, the new one is taken but not opened; its number (or
    // path) is stored.
    void okOtherPort()
    {
        int master = -1, slave = -1;
        char name[256] = {};
        QVERIFY(::openpty(&master, &slave, name, nullptr, nullptr) == 0);
        Gui g;
        QVERIFY(g.f.bus.open());
        FrmProper *d = openSerialSettings(g.f.ctx); // as the main window and the search dialog open it
        child<QComboBox>(d, "cboPort")->setEditText(QString::fromLocal8Bit(name));
        click(d, "cmdOK");
        QVERIFY(g.f.prompter.shown.isEmpty());
        QCOMPARE(g.f.port.spec(), QString::fromLocal8Bit(name));
        QVERIFY(!g.f.bus.isOpen());
        QSettings s = store();
        QCOMPARE(s.value("Properties/CommPort").toString(), QString::fromLocal8Bit(name));
        QCOMPARE(s.value("Properties/Settings").toString(), QStringLiteral("9600,n,8,1"));
        QCOMPARE(child<QLabel>(window("frmSearch"), "Label2(2)")->text(), QString::fromLocal8Bit(name));
        closeOthers(&g.main);
        g.f.port.select(Port::simName());
        ::close(slave);
        ::close(master);
    }

    // A bus behind a serial device server (transparent or a Modbus TCP gateway): the dialog says
    // the line settings are the server's, and takes the port as typed.
    void okTcpPort_data()
    {
        QTest::addColumn<QString>("port");
        QTest::newRow("transparent") << "tcp://192.168.1.200:4001";
        QTest::newRow("Modbus TCP gateway, default port") << "mbtcp://192.168.1.200";
    }
    void okTcpPort()
    {
        QFETCH(QString, port);
        Gui g;
        FrmProper *d = openSerialSettings(g.f.ctx);
        child<QComboBox>(d, "cboPort")->setEditText(port);
        const QString note = child<QLabel>(d, "LabDevice")->text();
        QVERIFY2(note.startsWith(QStringLiteral("网络连接：") + port) && note.contains(QStringLiteral("不起作用")), qPrintable(note));
        click(d, "cmdOK");
        QVERIFY(g.f.prompter.shown.isEmpty());
        QCOMPARE(g.f.port.spec(), port);
        QCOMPARE(store().value("Properties/CommPort").toString(), port);
        closeOthers(&g.main);
        g.f.port.select(Port::simName());
    }

    // Refusals: a warning with the service's text titled with the application's title; the old
    // port stays, the dialog stays open, nothing is stored.
    void refused_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("parity");
        QTest::addColumn<QString>("dataBits");
        QTest::addColumn<QString>("stopBits");
        QTest::addColumn<int>("flow");
        QTest::addColumn<QString>("expected"); // part of the message
        QTest::newRow("port that does not exist") << "/dev/qv-no-such-port" << "9600" << "无" << "8" << "1" << 0 << "/dev/qv-no-such-port";
        QTest::newRow("network port without a port number") << "tcp://192.168.1.200" << "9600" << "无" << "8" << "1" << 0 << "tcp://主机:端口";
        QTest::newRow("parity typed by hand") << "sim" << "9600" << "abc" << "8" << "1" << 0 << "校验";
        QTest::newRow("speed not a number") << "sim" << "fast" << "无" << "8" << "1" << 0 << "波特率";
        // What the serial service would quietly run otherwise: 4 data bits as 8, Xon/RTS as
        // Xon/Xoff (refused on every port, also before another port is taken).
        QTest::newRow("4 data bits") << "sim" << "9600" << "无" << "4" << "1" << 0 << "4位数据位";
        QTest::newRow("Xon/RTS") << "sim" << "9600" << "无" << "8" << "1" << 3 << "Xon/RTS";
        QTest::newRow("Xon/RTS on another port") << "Com2" << "9600" << "无" << "8" << "1" << 3 << "Xon/RTS";
#ifndef Q_OS_WIN
        QTest::newRow("1.5 stop bits") << "sim" << "9600" << "无" << "8" << "1.5" << 0 << "1.5位停止位";
#endif
    }
    void refused()
    {
        QFETCH(QString, port);
        QFETCH(QString, speed);
        QFETCH(QString, parity);
        QFETCH(QString, dataBits);
        QFETCH(QString, stopBits);
        QFETCH(int, flow);
        QFETCH(QString, expected);
        Gui g;
        FrmProper *d = showSerialDialog(g.f.ctx);
        child<QComboBox>(d, "cboPort")->setEditText(port);
        child<QComboBox>(d, "cboSpeed")->setEditText(speed);
        child<QComboBox>(d, "cboParity")->setEditText(parity);
        child<QComboBox>(d, "cboDataBits")->setEditText(dataBits);
        child<QComboBox>(d, "cboStopBits")->setEditText(stopBits);
        child<QRadioButton>(d, QStringLiteral("optFlow(%1)").arg(flow))->click();
        click(d, "cmdOK");
        QCOMPARE(g.f.prompter.shown.size(), 1);
        QCOMPARE(g.f.prompter.shown[0].icon, Prompter::Icon::Warning);
        QCOMPARE(g.f.prompter.shown[0].title, QCoreApplication::applicationName());
        QVERIFY2(g.f.prompter.shown[0].text.contains(expected), qPrintable(g.f.prompter.shown[0].text));
        QVERIFY(window("frmProper"));
        QCOMPARE(g.f.port.spec(), Port::simName());
        QCOMPARE(g.f.port.settingsString(), QStringLiteral("9600,n,8,1"));
        QCOMPARE(g.f.port.line().flow, 0);
        QVERIFY(store().allKeys().isEmpty());
    }

    // One dialog at a time: a second press raises the open one.
    void oneAtATime()
    {
        Gui g;
        click(&g.main, "Command2");
        QWidget *first = window("frmProper");
        QVERIFY(first);
        child<QComboBox>(first, "cboSpeed")->setEditText("4800");
        g.main.findChild<QAction *>("ComPort")->trigger();
        QCOMPARE(window("frmProper"), first);
        QCOMPARE(text(first, "cboSpeed"), QStringLiteral("4800")); // nothing reloaded
        int open = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            open += w->objectName() == "frmProper" && w->isVisible();
        QCOMPARE(open, 1);
    }

    void cancel()
    {
        Gui g;
        FrmProper *d = showSerialDialog(g.f.ctx);
        child<QComboBox>(d, "cboSpeed")->setCurrentIndex(0);
        click(d, "cmdCancel");
        QVERIFY(waitUntil([] { return !window("frmProper"); }));
        QCOMPARE(g.f.port.settingsString(), QStringLiteral("9600,n,8,1"));
        QVERIFY(store().allKeys().isEmpty());
        QVERIFY(!window("frmSearch"));
    }

    // Clicking a label of the search dialog opens the settings dialog.
    void fromSearchLabel()
    {
        Gui g;
        QWidget *search = showSearchDialog(g.f.ctx);
        QTest::mouseClick(child<QLabel>(search, "Label2(3)"), Qt::LeftButton);
        QVERIFY(window("frmProper"));
    }

    void portHelpers()
    {
        QCOMPARE(Port::baudText("9600,n,8,1"), QStringLiteral("9600"));
        QCOMPARE(Port::baudText("115200,e,8,1.5"), QStringLiteral("115200"));
        QCOMPARE(Port::label("com7"), QStringLiteral("7"));
        QCOMPARE(Port::label("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB0"));
        QVERIFY(Port::exists("sim"));
        QString why;
        QVERIFY(!Port::exists("/dev/qv-no-such-port", &why));
        QVERIFY(why.contains("/dev/qv-no-such-port"));
    }
};

QV_TEST_MAIN(TestFrmProper)
#include "tst_frmproper.moc"
