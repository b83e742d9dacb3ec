// qvbench dump of the DC power panels: every member on the built-in bus's demonstration modules
// and against qvsim over a pseudo-terminal; one member with and one without relay against an
// independent pymodbus server holding known registers.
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

using Named = QList<std::pair<QString, QString>>;

} // namespace

// Runs qvbench against simulated DC power modules and checks the panel texts it dumps. If
// initTestCase fails, QtTest skips both test slots, since each of them starts qvbench.
class TestDcPowerDump : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fails early when the environment does not name runnable qvbench and qvsim executables,
        // rather than letting each row fail on its own.
        QVERIFY2(QFileInfo(qvbenchPath()).isExecutable(), "QVBENCH not set");
        QVERIFY2(QFileInfo(qvsimPath()).isExecutable(), "QVSIM not set");
    }

    // Each member's panel with live values, on the demonstration bus and over a pseudo-terminal.
    void members_data()
    {
        // Columns: the demonstration address, the model code, the panel name the dump must report,
        // the box holding the reading, the expected reading and the label counting good reads.
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("box");
        QTest::addColumn<double>("reading");
        QTest::addColumn<QString>("counter");
        // The reading sits in Text3(1) for the two relay members and in Text3(0) for the rest.
        // frmDcPower3Signed counts in Label16 rather than LabTX.
        QTest::newRow("frmDcPower4") << 70 << "556559" << "frmDcPower4" << "Text3(0)" << 200.0 << "LabTX";
        QTest::newRow("frmDcPower8") << 71 << "556259" << "frmDcPower8" << "Text3(0)" << 125.0 << "LabTX";
        QTest::newRow("frmDcPower3Signed") << 72 << "556019" << "frmDcPower3Signed" << "Text3(0)" << 200.0 << "Label16";
        QTest::newRow("frmDcPower1Relay") << 73 << "577199" << "frmDcPower1Relay" << "Text3(1)" << 400.0 << "LabTX";
        QTest::newRow("frmDcPower1RelayH") << 74 << "5771H9" << "frmDcPower1RelayH" << "Text3(1)" << 100.0 << "LabTX";
    }
    void members()
    {
        QFETCH(int, address);
        QFETCH(QString, model);
        QFETCH(QString, box);
        QFETCH(double, reading);
        QFETCH(QString, counter);
        QString why;
        // An empty list means the peers failed, with the reason in why. Otherwise the loop reads
        // entries 0 and 1, so at least two dumps must come back.
        const QList<Dump> dumps = dumpBuiltInAndPty(address, model, &why);
        QVERIFY2(!dumps.isEmpty(), qPrintable(why));
        for (const Dump *d : {&dumps[0], &dumps[1]}) {
            QVERIFY2(d->code == 0, qPrintable(d->err));
            QTEST(d->json.value(QStringLiteral("panel")).toString(), "panel");
            // A 1 % band that is open at both ends: for 200.0, any text strictly between 198 and
            // 202 passes. A text that is not a number converts to 0 and fails.
            QVERIFY2(qAbs(d->text(box).toDouble() - reading) < reading * 0.01, qPrintable(d->text(box)));
            // A text that is not an integer gives 0 from toInt, so it fails like a count below
            // two.
            QVERIFY(d->text(counter).toInt() >= 2);
            QCOMPARE(d->text(QStringLiteral("LabErr")), QStringLiteral("0"));
        }
    }

    // Known registers behind socat: every text is exact.
    void againstPymodbus_data()
    {
        // Each preset is "START=V1,V2,...", with START in hex or decimal; the values fill
        // consecutive registers from there.
        QTest::addColumn<QStringList>("registers");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<Named>("expected");
        // The 250 and 10 in the 0x50 block come back as Text1 and Text2, so the expected texts
        // follow from these presets alone.
        QTest::newRow("frmDcPower4") << QStringList{"0x50=1,1,0,250,10,0x3535,0x3635,0x3539", "0=0xFFFF", "4=5000", "8=0xFFFF",
                                                    "12=1,0", "26=0,3600", "0x38=4000", "0x3F=0xFFFF"}
                                     << "frmDcPower4"
                                     << Named{{"Text3(0)", "-0.0250"}, {"Text3(4)", "+5.0000"}, {"Text3(8)", "-0.2500"}, {"Text3(12)", "45.5111"},
                                              {"Text3(19)", "2.5000"}, {"Text3(20)", "+100.0000"}, {"Text3(27)", "-0.0010"}, {"LabTX", "4"},
                                              {"LabErr", "0"}, {"Text1", "250"}, {"Text2", "10"}};
        // The block at 0x12C shows through unchanged: its values at positions 0, 4 and 5 (7, 200,
        // 20) are the expected Text7(0), Text7(4) and Text7(5).
        QTest::newRow("frmDcPower1Relay") << QStringList{"0x50=1,1,0,500,20,0x3537,0x3731,0x3939", "0=0xFFFF,5000,100,0x8001,0,0,360",
                                                         "0x12C=7,10,80,1,200,20,1"}
                                          << "frmDcPower1Relay"
                                          << Named{{"Text3(1)", "-0.0500"}, {"Text3(2)", "+10.0000"}, {"Text3(3)", "+100.0000"},
                                                   {"Text3(4)", "-182.0444"}, {"Text3(5)", "+1.0000"}, {"Text7(0)", "7"},
                                                   {"Text7(4)", "200"}, {"Text7(5)", "20"}, {"LabTX", "2"}, {"LabErr", "0"}};
    }
    void againstPymodbus()
    {
        // When pymodbus or socat is not available, the row is skipped, not failed.
        if (const QString why = missingPeers(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QFETCH(QStringList, registers);
        QFETCH(Named, expected);
        QString why;
        const Dump d = dumpAgainstPymodbus(registers, &why);
        // Here a peer failure shows only as a nonempty why, so it is checked before the exit code.
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY2(d.code == 0, qPrintable(d.err));
        QTEST(d.json.value(QStringLiteral("panel")).toString(), "panel");
        // Comparison is exact string equality, so signs, places and trailing zeros all count. The
        // message gives the first control that differs and its actual text.
        for (const auto &[name, text] : expected)
            QVERIFY2(d.text(name) == text, qPrintable(name + QStringLiteral(": ") + d.text(name)));
    }
};

// A QCoreApplication main, so no display is needed while the child processes run.
QTEST_GUILESS_MAIN(TestDcPowerDump)
#include "tst_dcpower_dump.moc"
