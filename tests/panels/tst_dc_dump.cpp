// qvbench dump of the DC acquisition and DC power panels: every member on the built-in bus's
// demonstration modules and against qvsim over a pseudo-terminal; one member of each kind
// (32-channel, isolated, programmable gain, power with and without relay) against an independent
// pymodbus server holding known registers.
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

// Runs each panel through qvbench and checks its JSON dump: members() covers every panel on two
// transports with approximate readings, and againstPymodbus() covers one panel of each kind with
// exact texts.
class TestDcDump : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A failure in initTestCase skips all test functions, so a missing qvbench or qvsim binary
        // stops the run before any dump starts.
        QVERIFY2(QFileInfo(qvbenchPath()).isExecutable(), "QVBENCH not set");
        QVERIFY2(QFileInfo(qvsimPath()).isExecutable(), "QVSIM not set");
    }

    // Each member's panel with live values, on the demonstration bus and over a pseudo-terminal.
    void members_data()
    {
        // The "panel" column is never fetched with QFETCH; QTEST in members() reads it from the
        // current row to compare against the dump's "panel" field.
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("box");
        QTest::addColumn<double>("reading");
        QTest::addColumn<QString>("counter");
        // Each row gives the address, model, panel name, the text box holding a live value, that
        // value's expected size, and the widget that counts exchanges, which is "LabTX", "Labtx1"
        // or "Label16" depending on the panel.
        QTest::newRow("frmDc32") << 50 << "571779" << "frmDc32" << "Text3(0)" << 200.0 << "LabTX";
        QTest::newRow("frmDcIso24") << 51 << "557519" << "frmDcIso24" << "Text3(1)" << 60.0 << "LabTX";
        QTest::newRow("frmDcIso24A") << 52 << "55791A" << "frmDcIso24A" << "Text3(1)" << 120.0 << "LabTX";
        QTest::newRow("frmDcIso12") << 53 << "559719" << "frmDcIso12" << "Text3(12)" << 2.0 << "Labtx1";
        QTest::newRow("frmDc16") << 54 << "559096" << "frmDc16" << "Text3(0)" << 3.0 << "Labtx1";
        QTest::newRow("frmDcIso12A") << 55 << "159793" << "frmDcIso12A" << "Text3(12)" << 3.0 << "Labtx1";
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
        // An empty list means the dumps could not be produced, and why then carries the reason for
        // the failure message.
        const QList<Dump> dumps = dumpBuiltInAndPty(address, model, &why);
        QVERIFY2(!dumps.isEmpty(), qPrintable(why));
        // The first two dumps get the same checks, so both transports must yield the same panel,
        // reading and error count.
        for (const Dump *d : {&dumps[0], &dumps[1]}) {
            QVERIFY2(d->code == 0, qPrintable(d->err));
            QTEST(d->json.value(QStringLiteral("panel")).toString(), "panel");
            // The tolerance is relative, 1% of the expected value: for 200.0 the text must parse
            // to a value strictly between 198 and 202. The check relies on a positive reading,
            // since zero would leave no tolerance and a non-numeric text parses as 0.
            QVERIFY2(qAbs(d->text(box).toDouble() - reading) < reading * 0.01, qPrintable(d->text(box)));
            // At least two exchanges must have been counted; a text that is not an integer parses
            // as 0 and fails.
            QVERIFY(d->text(counter).toInt() >= 2);
            // The error label must read exactly "0", not merely parse to zero.
            QCOMPARE(d->text(QStringLiteral("LabErr")), QStringLiteral("0"));
        }
    }

    // Known registers behind socat: every text is exact.
    void againstPymodbus_data()
    {
        QTest::addColumn<QStringList>("registers");
        QTest::addColumn<QString>("panel");
        // Pairs of widget name and exact expected text; their order does not matter because each
        // is looked up by name.
        QTest::addColumn<Named>("expected");
        // Each register string is written as an address, '=' and comma-separated values in hex or
        // decimal. The expected texts for 0x100 onward match reading each word as a signed 16-bit
        // value times 0.025: 0xFFFF is -1, giving -0.0250; 0x8000 is -32768, giving -819.2000;
        // 0x7FFF is 32767, giving +819.1750; and 100 gives +2.5000.
        QTest::newRow("frmDc32") << QStringList{"0x50=1,1,0,250,20,0x3539,0x3137,0x3939", "0x100=0xFFFF,0x8000,0x7FFF,100",
                                                "0x110=5000", "0xE9=1,0,0,0,2,30,3", "0xFF=0"}
                                 << "frmDc32"
                                 << Named{{"Text3(0)", "-0.0250"}, {"Text3(1)", "-819.2000"}, {"Text3(2)", "+819.1750"},
                                          {"Text3(3)", "+2.5000"}, {"Text3(16)", "+10.0000"}, {"Combo3", "时间减半"},
                                          {"Combo5", "10Hz高通滤波"}, {"Text7", "30"}, {"Label4", "AD状态：正常"}, {"LabTX", "12"},
                                          {"LabErr", "0"}, {"Text8", "20"}};
        QTest::newRow("frmDcIso24") << QStringList{"0x50=1,1,0,100,20,0x3535,0x3735,0x3939", "0=5000,1", "12=0x89C4", "23=10000"}
                                    << "frmDcIso24"
                                    << Named{{"Text3(1)", "50"}, {"Text3(2)", "0.01"}, {"Text3(13)", "5"}, {"Text3(24)", "20"},
                                             {"LabTX", "2"}, {"LabErr", "0"}, {"checkoutsendtxt", "1"}, {"Check_Phase", "手动"}};
        // Here Text3(48) is expected as "-0.00001" while Text3(0) is shown with four decimals, so
        // the formatting differs between fields of the same panel.
        QTest::newRow("frmDc16") << QStringList{"0x50=1,1,0,5,60,0x3535,0x3930,0x3736", "0=30000", "8=30000", "0x10=0x8064",
                                                "0x20=4,0x93E0", "0x40=0xFFFF,0xFFFF", "0xD7=2,4"}
                                 << "frmDc16"
                                 << Named{{"Text3(0)", "3.0000"}, {"Text3(8)", "30.0000"}, {"Text3(16)", "0.0100"}, {"Text3(32)", "3"},
                                          {"Text3(48)", "-0.00001"}, {"Text5(0)", "2"}, {"Text5(1)", "4"}, {"Labtx1", "8"},
                                          {"LabErr", "0"}, {"Text1", "5"}};
        QTest::newRow("frmDcPower4") << QStringList{"0x50=1,1,0,250,10,0x3535,0x3635,0x3539", "0=0xFFFF", "4=5000", "8=0xFFFF",
                                                    "12=1,0", "26=0,3600", "0x38=4000", "0x3F=0xFFFF"}
                                     << "frmDcPower4"
                                     << Named{{"Text3(0)", "-0.0250"}, {"Text3(4)", "+5.0000"}, {"Text3(8)", "-0.2500"}, {"Text3(12)", "45.5111"},
                                              {"Text3(19)", "2.5000"}, {"Text3(20)", "+100.0000"}, {"Text3(27)", "-0.0010"}, {"LabTX", "4"},
                                              {"LabErr", "0"}, {"Text1", "250"}, {"Text2", "10"}};
        QTest::newRow("frmDcPower1Relay") << QStringList{"0x50=1,1,0,500,20,0x3537,0x3731,0x3939", "0=0xFFFF,5000,100,0x8001,0,0,360",
                                                         "0x12C=7,10,80,1,200,20,1"}
                                          << "frmDcPower1Relay"
                                          << Named{{"Text3(1)", "-0.0500"}, {"Text3(2)", "+10.0000"}, {"Text3(3)", "+100.0000"},
                                                   {"Text3(4)", "-182.0444"}, {"Text3(5)", "+1.0000"}, {"Text7(0)", "7"},
                                                   {"Text7(4)", "200"}, {"Text7(5)", "20"}, {"LabTX", "2"}, {"LabErr", "0"}};
    }
    void againstPymodbus()
    {
        // A non-empty reason from missingPeers() skips the row instead of failing it, so machines
        // without the external peers still pass.
        if (const QString why = missingPeers(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QFETCH(QStringList, registers);
        QFETCH(Named, expected);
        QString why;
        const Dump d = dumpAgainstPymodbus(registers, &why);
        // The reason must be empty before d is used; otherwise the dump was never produced and its
        // fields carry no result.
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY2(d.code == 0, qPrintable(d.err));
        QTEST(d.json.value(QStringLiteral("panel")).toString(), "panel");
        // Texts are compared exactly, signs and trailing zeros included, and a failure prints the
        // widget name with the text actually dumped.
        for (const auto &[name, text] : expected)
            QVERIFY2(d.text(name) == text, qPrintable(name + QStringLiteral(": ") + d.text(name)));
    }
};

// Provides main() with a non-GUI application object, which is enough because the panels are only
// inspected through qvbench's dump.
QTEST_GUILESS_MAIN(TestDcDump)
#include "tst_dc_dump.moc"
