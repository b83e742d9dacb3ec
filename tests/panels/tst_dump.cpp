// qvbench dump: the frmAc6 panel run headless over a real pseudo-terminal, against qvsim and
// against an independent pymodbus server holding known registers, and on the built-in bus.
#include "fixture.h"
#include "peers.h"
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include "dumprun.h"
#include <QtTest>

using namespace qv::test;

namespace {

} // namespace

class TestDump : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(qvbenchPath()).isExecutable(), "QVBENCH not set");
        QVERIFY2(QFileInfo(qvsimPath()).isExecutable(), "QVSIM not set");
    }

    // Identity read first (model and ranges), then two ticks of frmAc6 against qvsim's live module.
    void againstQvsim()
    {
        Child sim;
        const QString device = startQvsim(sim, {QStringLiteral("1:566079")});
        QVERIFY2(!device.isEmpty(), qPrintable(QString::fromLocal8Bit(sim.p.readAllStandardError())));

        const Dump d = dump({QStringLiteral("--port"), device, QStringLiteral("--address"), QStringLiteral("1"), QStringLiteral("--ticks"),
                             QStringLiteral("2")});
        QVERIFY2(d.code == 0, qPrintable(d.err));
        QCOMPARE(d.json.value(QStringLiteral("panel")).toString(), QStringLiteral("frmAc6"));
        QCOMPARE(d.text(QStringLiteral("Text1")), QStringLiteral("250"));
        QCOMPARE(d.text(QStringLiteral("Text2")), QStringLiteral("5"));
        // The simulated module reads 220 V, 2.5 A and 50 Hz give or take a few counts.
        QVERIFY(qAbs(d.text(QStringLiteral("Text3(0)")).toDouble() - 220) < 0.1);
        QVERIFY(qAbs(d.text(QStringLiteral("Text3(3)")).toDouble() - 2.5) < 0.01);
        QVERIFY(qAbs(d.text(QStringLiteral("Text3(6)")).toDouble() - 50) < 0.05);
        QCOMPARE(d.text(QStringLiteral("Label16")), QStringLiteral("2"));
        QCOMPARE(d.text(QStringLiteral("LabErr")), QStringLiteral("0"));
    }

    // Known registers behind socat: every text is exact.
    void againstPymodbus()
    {
        if (const QString why = missingPeers(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QString why;
        const Dump d = dumpAgainstPymodbus({QStringLiteral("0x50=1,1,0,250,5,0x3536,0x3630,0x3739"), QStringLiteral("0=8800,8804,37768,5000,2500,10000,5000")}, &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY2(d.code == 0, qPrintable(d.err));
        QCOMPARE(d.json.value(QStringLiteral("panel")).toString(), QStringLiteral("frmAc6"));
        const QStringList expected{"220", "220.1", "125", "2.5", "1.25", "5", "50"};
        for (int i = 0; i < expected.size(); ++i) {
            const QString name = QStringLiteral("Text3(%1)").arg(i);
            QCOMPARE(d.text(name), expected[i]);
            QCOMPARE(d.control(name).value(QStringLiteral("color")).toString(), QStringLiteral("#000000"));
        }
        QCOMPARE(d.text(QStringLiteral("Label16")), QStringLiteral("2"));
        QCOMPARE(d.text(QStringLiteral("Label17")), QStringLiteral("收发:"));
        QCOMPARE(d.text(QStringLiteral("LabErr")), QStringLiteral("0"));
        QCOMPARE(d.text(QStringLiteral("Text4")), QString());
        QCOMPARE(d.text(QStringLiteral("checkoutsendtxt")), QStringLiteral("6C"));
        QCOMPARE(d.text(QStringLiteral("Command8")), QStringLiteral("修改566159"));
        QVERIFY(!d.control(QStringLiteral("comi")).value(QStringLiteral("enabled")).toBool(true));
        QVERIFY(d.control(QStringLiteral("Command8")).value(QStringLiteral("enabled")).toBool(false));
    }

    // The built-in simulated bus, a given model, and a silent address.
    void builtInBus()
    {
        const Dump d = dump({QStringLiteral("--port"), QStringLiteral("sim"), QStringLiteral("--address"), QStringLiteral("2"),
                             QStringLiteral("--time-scale"), QStringLiteral("0.01"), QStringLiteral("--ticks"), QStringLiteral("3")});
        QVERIFY2(d.code == 0, qPrintable(d.err));
        QCOMPARE(d.json.value(QStringLiteral("panel")).toString(), QStringLiteral("frmAc14"));
        QCOMPARE(d.text(QStringLiteral("LabTX")), QStringLiteral("6"));
        QVERIFY(!d.text(QStringLiteral("Text3(34)")).isEmpty());
        QVERIFY(d.text(QStringLiteral("Text3(35)")).isEmpty()); // no register of its own in the block

        const Dump m = dump({QStringLiteral("--port"), QStringLiteral("sim"), QStringLiteral("--address"), QStringLiteral("1"),
                             QStringLiteral("--model"), QStringLiteral("566079"), QStringLiteral("--voltage"), QStringLiteral("400"),
                             QStringLiteral("--time-scale"), QStringLiteral("0.01")});
        QVERIFY2(m.code == 0, qPrintable(m.err));
        QCOMPARE(m.text(QStringLiteral("Text1")), QStringLiteral("400"));
        QCOMPARE(m.text(QStringLiteral("Text2")), QStringLiteral("0"));
        QVERIFY(qAbs(m.text(QStringLiteral("Text3(0)")).toDouble() - 352) < 0.2);

        const Dump silent = dump({QStringLiteral("--port"), QStringLiteral("sim"), QStringLiteral("--address"), QStringLiteral("99"),
                                  QStringLiteral("--time-scale"), QStringLiteral("0.01")});
        QCOMPARE(silent.code, 1);
        QVERIFY(silent.err.contains(QStringLiteral("地址99")));
        QVERIFY(silent.json.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDump)
#include "tst_dump.moc"
