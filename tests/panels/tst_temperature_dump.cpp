// qvbench dump of the temperature and resistance panels: every member on the built-in bus's
// demonstration modules and against qvsim over a pseudo-terminal; frmThermocouple and
// frmResistanceB against an independent pymodbus server holding known registers.
#include "fixture.h"
#include "peers.h"
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include "dumprun.h"
#include <QtTest>

using namespace qv::test;

namespace {
using Named = QList<std::pair<QString, QString>>;
}

// Runs qvbench against simulated and real modules and checks the texts of the dumped panels; every
// test needs both executables that initTestCase checks.
class TestTemperatureDump : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Both paths must point at executables; otherwise the whole case fails here with one clear
        // message instead of in every row.
        QVERIFY2(QFileInfo(qvbenchPath()).isExecutable(), "QVBENCH not set");
        QVERIFY2(QFileInfo(qvsimPath()).isExecutable(), "QVSIM not set");
    }

    // Each member's panel with live values, on the demonstration bus and over a pseudo-terminal.
    void members_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("box");
        QTest::addColumn<double>("reading");
        QTest::addColumn<Named>("exact");
        // Columns per row: the module address and model code to simulate, the panel the dump must
        // name, one box whose number is checked loosely against reading, and the boxes whose texts
        // must match exactly.
        QTest::newRow("frmThermocouple") << 80 << "QW62TC" << "frmThermocouple" << "Text3(1)" << 25.3
                                         << Named{{"Text3(16)", "断线"}, {"TXT_type(0)", "K"}, {"Lab_speed", "速度读取成功"}};
        QTest::newRow("frmThermocoupleI") << 81 << "QW62TI" << "frmThermocoupleI" << "Text3(2)" << -26.5
                                          << Named{{"checkoutsendtxt", "1"}, {"Label4", "读取成功"}};
        QTest::newRow("frmRtd") << 82 << "QW90PT" << "frmRtd" << "Text3(1)" << 25.3 << Named{{"TXT_type(0)", "PT100"}};
        QTest::newRow("frmResistance") << 83 << "QW90R" << "frmResistance" << "Text3(1)" << 100.0 << Named{{"Label4", "读取成功"}};
        QTest::newRow("frmResistanceB") << 84 << "QW65RI" << "frmResistanceB" << "Text3(1)" << 100.0
                                        << Named{{"TXT_type(0)", "201"}, {"Txt3(1)", "0"}, {"Lab_gd", "共点读取成功"}};
    }
    // The "panel" column is not fetched here because QTEST compares against it by name.
    void members()
    {
        QFETCH(int, address);
        QFETCH(QString, model);
        QFETCH(QString, box);
        QFETCH(double, reading);
        QFETCH(Named, exact);
        QString why;
        // An empty list means no dump ran, and why then holds the reason shown in the failure.
        const QList<Dump> dumps = dumpBuiltInAndPty(address, model, &why);
        QVERIFY2(!dumps.isEmpty(), qPrintable(why));
        // The same checks apply to the first two dumps returned, so both runs must agree with the
        // table.
        for (const Dump *d : {&dumps[0], &dumps[1]}) {
            QVERIFY2(d->code == 0, qPrintable(d->err));
            QTEST(d->json.value(QStringLiteral("panel")).toString(), "panel");
            // The reading must lie strictly within 2% of the expected value; for -26.5 the bound
            // is 0.53, so -26.1 passes and -27.1 fails.
            QVERIFY2(qAbs(d->text(box).toDouble() - reading) < qAbs(reading) * 0.02, qPrintable(d->text(box)));
            // Text that doesn't parse as a number gives 0 from toInt and fails this check.
            QVERIFY(d->text(QStringLiteral("LabTX")).toInt() >= 2);
            QCOMPARE(d->text(QStringLiteral("LabErr")), QStringLiteral("0"));
            // Each exact pair must match character for character; the failure message shows the
            // box name and the text actually found.
            for (const auto &[name, text] : exact)
                QVERIFY2(d->text(name) == text, qPrintable(name + QStringLiteral(": ") + d->text(name)));
        }
    }

    // Known registers behind socat: every text is exact.
    void againstPymodbus_data()
    {
        QTest::addColumn<QStringList>("registers");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<Named>("expected");
        // Each string gives a start register and the values placed from there; the list goes
        // unchanged to dumpAgainstPymodbus, and every expected text, including an empty Text4,
        // must match exactly.
        QTest::newRow("frmThermocouple") << QStringList{"0x50=1,1,0,250,5,0x5157,0x3632,0x5443", "0=0xFD,0x80FD,0x7FFF,0x8000,0",
                                                        "0x40=0x80F5", "0x81=3", "0x200=3,8,0x0105"}
                                         << "frmThermocouple"
                                         << Named{{"Text3(1)", "+25.3"}, {"Text3(2)", "-25.3"}, {"Text3(3)", "断线"}, {"Text3(4)", "故障"},
                                                  {"Text3(5)", "+0"}, {"Text3(17)", "24.5"}, {"TXT_type(0)", "J"}, {"TXT_type(1)", "T"},
                                                  {"TXT_type(2)", "N"}, {"Label4", "读取成功"}, {"Lab_speed", "速度读取成功"},
                                                  {"LabTX", "3"}, {"LabErr", "0"}, {"Laberr_type", "0"}};
        QTest::newRow("frmResistanceB") << QStringList{"0x50=1,1,0,250,5,0x5157,0x3635,0x5249", "0=1,0x86A0,0x7FFF,0xFFFF",
                                                       "0x2E0=200,0xFE8E", "0x200=206,9", "0x89=1", "0x85=1", "0x81=2"}
                                        << "frmResistanceB"
                                        << Named{{"Text3(1)", "1000"}, {"Text3(2)", "断线"}, {"Txt3(1)", "0.2"}, {"Txt3(2)", "-0.37"},
                                                 {"TXT_type(0)", "206"}, {"TXT_type(1)", "9"}, {"Lab_gd", "共点读取成功"},
                                                 {"Label17", "分段读取成功"}, {"Lab_speed", "速度读取成功"}, {"LabTX", "6"},
                                                 {"LabErr", "0"}, {"Text4", ""}};
    }
    void againstPymodbus()
    {
        // Without the outside peers the row is skipped, not failed, with missingPeers' reason as
        // the message.
        if (const QString why = missingPeers(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QFETCH(QStringList, registers);
        QFETCH(Named, expected);
        QString why;
        const Dump d = dumpAgainstPymodbus(registers, &why);
        // A non-empty why fails the row even when a dump came back.
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY2(d.code == 0, qPrintable(d.err));
        QTEST(d.json.value(QStringLiteral("panel")).toString(), "panel");
        for (const auto &[name, text] : expected)
            QVERIFY2(d.text(name) == text, qPrintable(name + QStringLiteral(": ") + d.text(name)));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTemperatureDump)
#include "tst_temperature_dump.moc"
