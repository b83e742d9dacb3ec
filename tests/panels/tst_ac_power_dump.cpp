// qvbench dump of the power and alarm AC panels over a pseudo-terminal: every member against
// qvsim's live modules, and frmAc8 and frmAlarm6 against an independent pymodbus server holding
// known registers.
#include "fixture.h"
#include "peers.h"
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include "dumprun.h"
#include <QtTest>

using namespace qv::test;

namespace {

// Runs qvbench in its dump mode on a serial device and checks the panel name and the control texts
// in the JSON it returns. The local dump helper turns a device, a Modbus address and a tick count
// into qvbench arguments and returns qv::test::dump's result: exit code, stderr and JSON.
// againstQvsim starts one qvsim process holding five modules and dumps each address in turn.
// againstPymodbus links two pseudo-terminals with socat, serves preset registers from pymodbus on
// one end and dumps the panel on the other.
Dump dump(const QString &device, int address, int ticks = 2)
{
    // ticks defaults to 2, so each dump covers two poll cycles; the counter check in againstQvsim
    // depends on that.
    return qv::test::dump(QStringList{QStringLiteral("--port"), device, QStringLiteral("--address"), QString::number(address),
                                      QStringLiteral("--ticks"), QString::number(ticks)});
}

using Texts = QList<std::pair<QString, QString>>;

} // namespace

class TestAcPowerDump : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Both paths must point at executables; failing here stops every test before any child
        // process starts, and the message names the setting to fix.
        QVERIFY2(QFileInfo(qvbenchPath()).isExecutable(), "QVBENCH not set");
        QVERIFY2(QFileInfo(qvsimPath()).isExecutable(), "QVSIM not set");
    }

    // Each member's panel on qvsim's live module: every read answered, a plausible reading.
    void againstQvsim()
    {
        Child sim;
        // Each entry is address:model. The returned device path is empty when qvsim did not come
        // up, and its stderr then says why.
        const QString device = startQvsim(sim, {"41:56621H", "42:569099", "43:566091", "44:566021", "45:H56750"});
        QVERIFY2(!device.isEmpty(), qPrintable(QString::fromLocal8Bit(sim.p.readAllStandardError())));
        // counter names a label whose number must reach 2 after two ticks; an empty counter marks
        // the alarm panels, which are checked by their Label3(5) text instead of LabErr.
        const struct {
            int address;
            const char *panel, *box, *counter;
            double reading;
        } rows[] = {
            {41, "frmAc8", "Text3(1)", "LabTX", 220},   {42, "frmAc16", "Text3(9)", "LabTX", 2.5},
            {43, "frmAc6Harmonic", "Text3(0)", "Label16", 220}, {44, "frmAlarm6", "Text3(0)", "", 50},
            {45, "frmAlarm24", "Text3(0)", "", 6000},
        };
        for (const auto &r : rows) {
            const Dump d = dump(device, r.address);
            QVERIFY2(d.code == 0, qPrintable(d.err));
            QCOMPARE(d.json.value(QStringLiteral("panel")).toString(), QLatin1String(r.panel));
            // *r.counter tests the first character, so an empty string selects the alarm branch.
            if (*r.counter) {
                QCOMPARE(d.text(QStringLiteral("LabErr")), QStringLiteral("0"));
                QVERIFY(d.text(QLatin1String(r.counter)).toInt() >= 2);
            } else {
                QCOMPARE(d.text(QStringLiteral("Label3(5)")), QStringLiteral("通讯正常!"));
            }
            const double v = d.text(QLatin1String(r.box)).toDouble();
            // The tolerance is 0.2% of the expected value: 220 allows 219.56 to 220.44, and 2.5
            // allows ±0.005. The message carries the panel and the raw text.
            QVERIFY2(qAbs(v - r.reading) <= r.reading * 0.002, qPrintable(QLatin1String(r.panel) + QStringLiteral(" ") + d.text(QLatin1String(r.box))));
        }
    }

    // Known registers behind socat: every text is exact.
    void againstPymodbus_data()
    {
        QTest::addColumn<QStringList>("presets");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<Texts>("expected");
        // Each preset is start=values, loaded into consecutive registers from that start. Here 100
        // and 100, the fourth and fifth values after 0x50, come back as Text1(0) and Text1(1).
        QTest::newRow("frmAc8") << QStringList{"0x50=1,1,0,100,100,0x3536,0x3632,0x3148",
                                               "0=8800,0,0,0,5000,0,0,0,5001,4999,65436,0,0,0,0,0,10000,0,0,0,0,55536",
                                               "0x1C=1,34464,0,0,0,0,0,0,0,0,0,0,32768,0"}
                                << "frmAc8"
                                << Texts{{"Text1(0)", "100"}, {"Text1(1)", "100"}, {"Text3(1)", "88"}, {"Text3(5)", "50"},
                                         {"Text3(10)", "49.99"}, {"Text3(11)", "-100.0000"}, {"Text3(19)", "+1.0000"},
                                         {"Text3(24)", "-1.0000"}, {"Text3(35)", "100.0000"}, {"Text3(43)", "2147483.6480"},
                                         {"LabTX", "4"}, {"LabErr", "0"}, {"Command5", "电量清零"}};
        // The same layout: 400 and 5 after 0x50 show as Text10 and Text11, and 5001 at register 0
        // shows as Text3(0) "50.01".
        QTest::newRow("frmAlarm6") << QStringList{"0x50=1,1,0,400,5,0x3536,0x3630,0x3231", "0=5001,37768,10000,0,0,0,0,0,100",
                                                  "0x12A=3,15,11,12,13,14,15,16,17,20", "0x141=4"}
                                   << "frmAlarm6"
                                   << Texts{{"Text10", "400"}, {"Text11", "5"}, {"Text3(0)", "50.01"}, {"Text3(1)", "200.0000"},
                                            {"Text3(2)", "5.0000"}, {"Text3(8)", "20.0000"}, {"Text3(50)", "20"}, {"Text3(57)", "4"},
                                            {"Text3(71)", "11"}, {"Text3(77)", "17"}, {"Text12", "3"}, {"Text13", "15"},
                                            {"Label3(5)", "通讯正常!"}, {"Option3", "停止读数，发送命令"}};
    }
    void againstPymodbus()
    {
        QFETCH(QStringList, presets);
        QFETCH(Texts, expected);
        // Skips, rather than fails, when missingPeers gives a reason.
        if (const QString why = missingPeers(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QTemporaryDir dir;
        Child socat, server;
        // socat links ttyA and ttyB inside dir. The server answers on ttyA as unit 1, and qvbench
        // talks on ttyB to address 1. dir is declared before the children, so it is removed only
        // after they are destroyed.
        QVERIFY(startPtyPair(socat, dir.path()));
        QVERIFY(startPymodbus(server, dir.filePath(QStringLiteral("ttyA")), 1, presets));
        const Dump d = dump(dir.filePath(QStringLiteral("ttyB")), 1);
        QVERIFY2(d.code == 0, qPrintable(d.err));
        // QTEST compares against the "panel" column of the current row.
        QTEST(d.json.value(QStringLiteral("panel")).toString(), "panel");
        // Exact string match. On failure the message gives the control name and the text that was
        // actually shown.
        for (const auto &[name, text] : expected)
            QVERIFY2(d.text(name) == text, qPrintable(name + QStringLiteral(": ") + d.text(name)));
    }
};

// A GUI-less main is enough, because the panels run inside the qvbench child processes.
QTEST_GUILESS_MAIN(TestAcPowerDump)
#include "tst_ac_power_dump.moc"
