// qvbench dump of the power panels over a real pseudo-terminal: frmPower1p12 and frmPower3pLine
// against an independent pymodbus server holding known registers, and frmPower1p12 against qvsim.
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

using Texts = QList<std::pair<QString, QString>>;

} // namespace

class TestPowerDump : public QObject {
    Q_OBJECT
private slots:
    // The two executables are required, so a missing one fails the whole test case instead of
    // skipping it.
    void initTestCase()
    {
        QVERIFY2(QFileInfo(qvbenchPath()).isExecutable(), "QVBENCH not set");
        QVERIFY2(QFileInfo(qvsimPath()).isExecutable(), "QVSIM not set");
    }

    // Known registers behind socat: every text is exact.
    void againstPymodbus_data()
    {
        // Each preset string is handed to the pymodbus server to fill registers before the dump
        // runs.
        QTest::addColumn<QStringList>("presets");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<Texts>("expected");
        // H56915 with 220 V / 30 A: V, F, I1, P1 (0xFF38), COS1, kWH1 (0x8001 0x0000).
        QTest::newRow("frmPower1p12") << QStringList{QStringLiteral("0x50=1,1,0,220,30,0x4835,0x3639,0x3135"),
                                                     QStringLiteral("0=10000,5000,5000"), QStringLiteral("14=65336"),
                                                     QStringLiteral("26=10000"), QStringLiteral("38=32769,0")}
                                      << "frmPower1p12"
                                      << Texts{{"Text3(0)", "220"}, {"Text3(1)", "50"}, {"Text3(2)", "15"}, {"Text3(14)", "-132.0000"},
                                               {"Text3(26)", "+1.0000"}, {"Text3(38)", "120.1493"}, {"LabTX", "2"}, {"LabErr", "0"}};
        // 561915 with its window's own 400 V / 50 A.
        QTest::newRow("frmPower3pLine") << QStringList{QStringLiteral("0x50=1,1,0,400,50,0x3536,0x3139,0x3135"),
                                                       QStringLiteral("0=10000,0,0,5000"), QStringLiteral("12=4000"),
                                                       QStringLiteral("15=5000,0,3600")}
                                        << "frmPower3pLine"
                                        << Texts{{"Text3(0)", "400"}, {"Text3(3)", "25"}, {"Text3(12)", "+8000.0000"}, {"Text3(15)", "50"},
                                                 {"Text3(16)", "20.0000"}, {"Label16", "2"}, {"LabErr", "0"}};
    }
    // The panel the dump reports is compared with the row's "panel" column, and then only the
    // listed texts are compared exactly.
    void againstPymodbus()
    {
        QFETCH(QStringList, presets);
        QFETCH(Texts, expected);
        // Rows are skipped, not failed, when the external peers are unavailable; why names what is
        // missing.
        if (const QString why = missingPeers(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QString why;
        // dumpAgainstPymodbus reports a setup failure through why, which is checked before the
        // exit code and the JSON.
        const Dump d = dumpAgainstPymodbus(presets, &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY2(d.code == 0, qPrintable(d.err));
        QTEST(d.json.value(QStringLiteral("panel")).toString(), "panel");
        for (const auto &[name, text] : expected)
            QCOMPARE(d.text(name), text);
    }

    // qvsim's live module over a pseudo-terminal: about 200 V on the 220 V range.
    void againstQvsim()
    {
        Child sim;
        // startQvsim returns the pseudo-terminal device, or an empty string on failure, in which
        // case the simulator's stderr is shown.
        const QString device = startQvsim(sim, {QStringLiteral("1:H56915")});
        QVERIFY2(!device.isEmpty(), qPrintable(QString::fromLocal8Bit(sim.p.readAllStandardError())));
        // Two ticks are asked for, and LabTX must then read "2", as in the pymodbus rows.
        const Dump d = dump({QStringLiteral("--port"), device, QStringLiteral("--address"), QStringLiteral("1"), QStringLiteral("--ticks"),
                             QStringLiteral("2")});
        QVERIFY2(d.code == 0, qPrintable(d.err));
        QCOMPARE(d.json.value(QStringLiteral("panel")).toString(), QStringLiteral("frmPower1p12"));
        // The live module's values are compared within a tolerance: 0.2 around 200 V and 0.001
        // around the power factor 0.7071.
        QVERIFY(qAbs(d.text(QStringLiteral("Text3(0)")).toDouble() - 200) < 0.2);
        QVERIFY(qAbs(d.text(QStringLiteral("Text3(26)")).toDouble() - 0.7071) < 0.001);
        QCOMPARE(d.text(QStringLiteral("LabTX")), QStringLiteral("2"));
    }
};

QTEST_GUILESS_MAIN(TestPowerDump)
#include "tst_power_dump.moc"
