// qvbench dump of the electrical-safety panels over a pseudo-terminal: every member against
// qvsim's live modules, and frmSafety3p against an independent pymodbus server holding known
// registers.
#include "dumprun.h"
#include "fixture.h"
#include "peers.h"
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv::test;

namespace {

// Runs a qvbench dump of the module at `address` on `device`, asking for two ticks, and returns
// its exit code, stderr and JSON.
Dump dumpAt(const QString &device, int address)
{
    return dump(QStringList{QStringLiteral("--port"), device, QStringLiteral("--address"), QString::number(address), QStringLiteral("--ticks"),
                            QStringLiteral("2")});
}

using Texts = QList<std::pair<QString, QString>>;

} // namespace

class TestSafetyDump : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Both executables are checked once before any test, so a missing one fails here rather
        // than as an unexplained dump error.
        QVERIFY2(QFileInfo(qvbenchPath()).isExecutable(), "QVBENCH not set");
        QVERIFY2(QFileInfo(qvsimPath()).isExecutable(), "QVSIM not set");
    }

    // Each member's panel on qvsim's live module: every read answered, plausible readings.
    void againstQvsim()
    {
        Child sim;
        // The number before each colon is a module address; these match the three addresses in
        // `rows` below.
        const QString device = startQvsim(sim, {"65:565795", "66:5617B9", "67:065785"});
        // An empty device name means qvsim did not come up, so its stderr is shown as the reason.
        QVERIFY2(!device.isEmpty(), qPrintable(QString::fromLocal8Bit(sim.p.readAllStandardError())));
        // One row per simulated module: the panel the dump must report, the box holding a reading
        // with its expected value, and a label with its expected caption.
        const struct {
            int address;
            const char *panel, *box, *label, *caption;
            double reading;
        } rows[] = {
            {65, "frmSafety3p", "TxtP(23)", "LabP(17)", "接线:", 380},
            {66, "frmSafety3p", "TxtP(17)", "LabP(17)", "温度4:", 26.5},
            {67, "frmSafety3pWireless", "TxtP(32)", "LabP(32)", "电阻值1:", 100},
        };
        for (const auto &r : rows) {
            const Dump d = dumpAt(device, r.address);
            QVERIFY2(d.code == 0, qPrintable(d.err));
            QCOMPARE(d.json.value(QStringLiteral("panel")).toString(), QLatin1String(r.panel));
            QCOMPARE(d.text(QStringLiteral("LabErr")), QStringLiteral("0"));
            QCOMPARE(d.text(QStringLiteral("Label16")), QStringLiteral("2"));
            // `Text3(0)` must read 220 within ±0.5 on every panel.
            QVERIFY(qAbs(d.text(QStringLiteral("Text3(0)")).toDouble() - 220) < 0.5);
            QCOMPARE(d.text(QLatin1String(r.label)), QString::fromUtf8(r.caption));
            const double v = d.text(QLatin1String(r.box)).toDouble();
            // The tolerance is 1% of the expected reading. For example, 380 accepts 376.2 to
            // 383.8, while 26.5 accepts only ±0.265.
            QVERIFY2(qAbs(v - r.reading) <= r.reading * 0.01, qPrintable(QLatin1String(r.panel) + QStringLiteral(" ") + d.text(QLatin1String(r.box))));
        }
    }

    // Known registers behind socat: every text is exact.
    void againstPymodbus()
    {
        // A non-empty reason names the missing external tools, and the test is skipped rather than
        // failed.
        if (const QString why = missingPeers(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QTemporaryDir dir;
        Child socat, server;
        // The server takes `ttyA` and the dump takes `ttyB`, so the two talk through the
        // pseudo-terminal pair in the temporary directory.
        QVERIFY(startPtyPair(socat, dir.path()));
        // Unit id 1 here matches the address the dump asks for below.
        QVERIFY(startPymodbus(server, dir.filePath(QStringLiteral("ttyA")), 1,
                              {QStringLiteral("0x50=1,1,0,250,5,0x3536,0x3537,0x3935"), QStringLiteral("0=8800"),
                               QStringLiteral("16=32769,0"), QStringLiteral("24=65336"), QStringLiteral("38=65436,250"),
                               QStringLiteral("41=51,1"), QStringLiteral("59=500")}));
        const Dump d = dumpAt(dir.filePath(QStringLiteral("ttyB")), 1);
        QVERIFY2(d.code == 0, qPrintable(d.err));
        QCOMPARE(d.json.value(QStringLiteral("panel")).toString(), QStringLiteral("frmSafety3p"));
        // Every text is compared exactly, with no tolerance, because the registers are fixed.
        const Texts expected{{"Text1", "250"},       {"Text2", "5"},         {"Text3(0)", "220"},      {"Text3(16)", "65.5360"},
                             {"TxtP(0)", "-25.0000"}, {"TxtP(14)", "-10"},    {"TxtP(15)", "25"},       {"TxtP(17)", "三相三线"},
                             {"TxtP(18)", "错序"},    {"TxtP(26)", "50"},     {"LabP(17)", "接线:"},    {"Label16", "2"},
                             {"LabErr", "0"},         {"Command8", "继电器1合"}};
        // On a mismatch, the message shows the control name and the text it actually had.
        for (const auto &[name, text] : expected)
            QVERIFY2(d.text(name) == text, qPrintable(name + QStringLiteral(": ") + d.text(name)));
    }
};

// Runs the tests with a non-GUI application object.
QTEST_GUILESS_MAIN(TestSafetyDump)
#include "tst_safety_dump.moc"
