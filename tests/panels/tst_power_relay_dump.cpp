// qvbench dump of the relay and twelve-channel power panels over a real pseudo-terminal:
// frmPower1pRelay and frmPower1p12A against an independent pymodbus server holding known
// registers, and frmPower3pRelay and frmPower1p12C against qvsim.
#include "dumprun.h"
#include "fixture.h"
#include "peers.h"
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv::test;

namespace {
using Texts = QList<std::pair<QString, QString>>;
} // namespace

// Each private slot runs as a test, and each _data slot feeds rows to the slot of the same name
// without that suffix.
class TestPowerRelayDump : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test; both executables are needed, so a failed check here stops the
    // whole run.
    void initTestCase()
    {
        QVERIFY2(QFileInfo(qvbenchPath()).isExecutable(), "QVBENCH not set");
        QVERIFY2(QFileInfo(qvsimPath()).isExecutable(), "QVSIM not set");
    }

    // Known registers behind socat: every text is exact.
    void againstPymodbus_data()
    {
        // Each preset is a register start followed by the values written from it, which the
        // pymodbus server holds before qvbench reads.
        QTest::addColumn<QStringList>("presets");
        QTest::addColumn<QString>("panel");
        // Pairs of a widget name and the exact text the dump must report for it.
        QTest::addColumn<Texts>("expected");
        // 569996 on 250 V / 5 A: voltage, active power 0xFF38, power factor, frequency, +kWH
        // (0x8001 0x0000), and the alarm block from register 300.
        QTest::newRow("frmPower1pRelay") << QStringList{QStringLiteral("0x50=1,1,0,250,5,0x3536,0x3939,0x3936"),
                                                        QStringLiteral("0=8800,5000,65336,0,7071,5000,32769,0"),
                                                        QStringLiteral("300=2,20,1200,3,1,5")}
                                         << "frmPower1pRelay"
                                         << Texts{{"Text3(0)", "220"}, {"Text3(2)", "-25.0000"}, {"Text3(4)", "+0.7071"}, {"Text3(5)", "50"},
                                                  {"Text3(6)", "22.7556"}, {"Text7(0)", "2"}, {"Text7(2)", "1200"}, {"Text7(5)", "5"},
                                                  {"Label16", "2"}, {"LabErr", "0"}};
        // 56975A on 250 V / 10 A: frequency in register 0, voltage in 1, both requests.
        QTest::newRow("frmPower1p12A") << QStringList{QStringLiteral("0x50=1,1,0,250,10,0x3536,0x3937,0x3541"),
                                                      QStringLiteral("0=5000,8800,5000"), QStringLiteral("14=65336"), QStringLiteral("38=32769,0"),
                                                      QStringLiteral("110=0,1000"), QStringLiteral("134=1000"), QStringLiteral("158=5000")}
                                       << "frmPower1p12A"
                                       << Texts{{"Text3(0)", "50"}, {"Text3(1)", "220"}, {"Text3(2)", "5"}, {"Text3(14)", "-50.0000"},
                                                {"Text3(38)", "65.5360"}, {"Text3(74)", "1.0000"}, {"Text3(86)", "+250.0000"},
                                                {"Text3(110)", "5"}, {"Labtx1", "2"}, {"LabTX", "2"}, {"LabErr", "0"}};
    }
    void againstPymodbus()
    {
        QFETCH(QStringList, presets);
        QFETCH(Texts, expected);
        // A non-empty reason means a peer tool is absent, so the row is skipped, not failed.
        if (const QString why = missingPeers(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QString why;
        // Setup trouble is reported through why, and it is checked before the exit code so the
        // real cause shows first.
        const Dump d = dumpAgainstPymodbus(presets, &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY2(d.code == 0, qPrintable(d.err));
        // QTEST compares against the current row's panel column.
        QTEST(d.json.value(QStringLiteral("panel")).toString(), "panel");
        for (const auto &[name, text] : expected)
            QCOMPARE(d.text(name), text);
    }

    // qvsim's live modules over a pseudo-terminal.
    void againstQvsim_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("panel");
        // The label that counts poll ticks on each panel.
        QTest::addColumn<QString>("counter");
        QTest::newRow("frmPower3pRelay") << "565999" << "frmPower3pRelay" << "Label16";
        QTest::newRow("frmPower1p12C") << "56355A" << "frmPower1p12C" << "LabTX";
    }
    // qvsim serves live values, so voltages are checked within a tolerance and only a few texts
    // are exact.
    void againstQvsim()
    {
        QFETCH(QString, model);
        QFETCH(QString, counter);
        Child sim;
        // An empty device path means the simulator did not start, and its stderr explains why.
        const QString device = startQvsim(sim, {QStringLiteral("1:") + model});
        QVERIFY2(!device.isEmpty(), qPrintable(QString::fromLocal8Bit(sim.p.readAllStandardError())));
        // Two ticks, so the tick counter checked below must reach at least 2.
        const Dump d = dump({QStringLiteral("--port"), device, QStringLiteral("--address"), QStringLiteral("1"), QStringLiteral("--ticks"),
                             QStringLiteral("2")});
        QVERIFY2(d.code == 0, qPrintable(d.err));
        QTEST(d.json.value(QStringLiteral("panel")).toString(), "panel");
        // The voltage may appear in either box, so one check covers both panels.
        QVERIFY(qAbs(d.text(QStringLiteral("Text3(2)")).toDouble() - 220) < 0.5 || qAbs(d.text(QStringLiteral("Text3(0)")).toDouble() - 220) < 0.5);
        QVERIFY(d.text(counter).toInt() >= 2);
        QCOMPARE(d.text(QStringLiteral("LabErr")), QStringLiteral("0"));
        if (model == QLatin1String("565999")) {
            // A line voltage of 381 is about 220 V times the square root of 3, so 220 × 1.732 ≈
            // 381.
            QVERIFY(qAbs(d.text(QStringLiteral("Text3(20)")).toDouble() - 381) < 1); // line voltage
            QCOMPARE(d.text(QStringLiteral("Text7(1)")), QStringLiteral("10"));
        } else {
            // The twelve-channel panel shows phase-sequence text in this box, not a number.
            QCOMPARE(d.text(QStringLiteral("Text3(0)")), QStringLiteral("正序"));
        }
    }
};

// Builds main() on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPowerRelayDump)
#include "tst_power_relay_dump.moc"
