// The scan end to end: the headless scan on the built-in simulated bus, over a real
// pseudo-terminal against qvsim, and the scan window against an independent Modbus RTU server
// (pymodbus) behind a socat pair.
#include "core/port.h"
#include "discovery/frmsearch.h"
#include "guihelpers.h"
#include "peers.h"
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include "testmain.h"

using namespace qv;
using namespace qv::test;

namespace {

struct Run {
    int code = -1;
    QList<QJsonObject> lines;
    QString err;
};

Run runScan(const QStringList &args)
{
    QProcess p;
    p.start(qvbenchPath(), QStringList{"scan"} + args);
    Run r;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    r.code = p.exitCode();
    r.err = QString::fromUtf8(p.readAllStandardError());
    for (const QByteArray &l : p.readAllStandardOutput().split('\n'))
        if (!l.trimmed().isEmpty())
            r.lines.append(QJsonDocument::fromJson(l).object());
    return r;
}

QStringList row(const QJsonObject &o)
{
    QStringList r;
    for (const QJsonValue &v : o.value("row").toArray())
        r << v.toString();
    return r;
}


} // namespace

class TestScanEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(QFileInfo(qvbenchPath()).isExecutable(), "QVBENCH not set"); }

    // The demonstration bus answers at 1, 2 and 3; one line per module, keys and list texts.
    void headlessOnSimulatedBus()
    {
        const Run r = runScan({"--port", "sim", "--from", "0", "--to", "3", "--time-scale", "0.01"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.lines.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QJsonObject &o = r.lines[i];
            QCOMPARE(o.keys(), (QStringList{"address", "current", "model", "row", "voltage"}));
            QCOMPARE(o.value("address").toInt(), i + 1);
            QCOMPARE(row(o), (QStringList{QStringLiteral("%1(0%1H)").arg(i + 1), o.value("model").toString(),
                                          QStringLiteral(" %1V").arg(o.value("voltage").toInt()),
                                          QStringLiteral(" %1A").arg(o.value("current").toInt())}));
        }
        QCOMPARE(r.lines[0].value("model").toString(), QStringLiteral("566079"));
    }

    void headlessRefusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no port") << QStringList{"--from", "1", "--to", "2"} << 2 << "--port";
        QTest::newRow("start above end") << QStringList{"--port", "sim", "--from", "9", "--to", "2"} << 2 << "大于";
        QTest::newRow("end above 255") << QStringList{"--port", "sim", "--to", "300"} << 2 << "0～255";
        QTest::newRow("port missing") << QStringList{"--port", "/dev/qv-no-such-port", "--to", "1"} << 2 << "qv-no-such-port";
        QTest::newRow("nothing found")
            << QStringList{"--port", "sim", "--from", "200", "--to", "201", "--time-scale", "0.01"} << 1 << "没有找到模块";
    }
    void headlessRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Run r = runScan(args);
        QCOMPARE(r.code, code);
        QVERIFY(r.lines.isEmpty());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    // qvsim on a pseudo-terminal: a standard-block module and an extended-block one.
    void headlessOverPtyWithQvsim_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("standard") << QStringList{} << QStringList{"12(0CH)", "566079", " 250V", " 5A"};
        QTest::newRow("extended") << QStringList{"--extended"} << QStringList{"13(0DH)", "571799", " 100V", " 10A"};
    }
    void headlessOverPtyWithQvsim()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, expected);
        QVERIFY2(QFileInfo(qvsimPath()).isExecutable(), "QVSIM not set");
        Child sim;
        const QString device = startQvsim(sim, {"12:566079", "13:571799:ext"});
        QVERIFY2(!device.isEmpty(), qPrintable(QString::fromLocal8Bit(sim.p.readAllStandardError())));
        const Run r = runScan(QStringList{"--port", device, "--from", "11", "--to", "14"} + options);
        QCOMPARE(r.code, 0);
        // Each module answers the identity read of its own block only: the standard scan lists
        // 12, the extended scan 13. Ranges are as the simulator's models hold them.
        QCOMPARE(r.lines.size(), 1);
        const QJsonObject &o = r.lines[0];
        QCOMPARE(o.value("address").toInt(), expected[0].startsWith("12") ? 12 : 13);
        QCOMPARE(row(o).mid(0, 2), expected.mid(0, 2));
        QCOMPARE(row(o)[2], QStringLiteral(" %1V").arg(o.value("voltage").toInt()));
        QCOMPARE(row(o)[3], QStringLiteral(" %1A").arg(o.value("current").toInt()));
    }

    // A module at 5 that answers every probe twice, 50 ms apart, before a module at 6, over a
    // real pseudo-terminal: the repeated reply waits on the line when 6 is asked, and the probe
    // discards it first, so 6 is listed.
    void repeatedReplyOverPty()
    {
        QVERIFY2(QFileInfo(qvsimPath()).isExecutable(), "QVSIM not set");
        Child sim;
        const QString device = startQvsim(sim, {"5:566079", "6:569519"}, {"--fault", "twice:1:50"});
        QVERIFY2(!device.isEmpty(), qPrintable(QString::fromLocal8Bit(sim.p.readAllStandardError())));
        const Run r = runScan({"--port", device, "--from", "5", "--to", "7"});
        QCOMPARE(r.code, 0);
        QList<int> listed;
        for (const QJsonObject &o : r.lines)
            listed << o.value("address").toInt();
        QCOMPARE(listed, (QList<int>{5, 6}));
        QCOMPARE(r.lines[1].value("model").toString(), QStringLiteral("569519"));
    }

    // An independent Modbus RTU server answers at 12 on the far end of a socat pair; the scan
    // window lists it from a real QSerialPort.
    void windowOverPtyWithPymodbus()
    {
        if (const QString why = missingPeers(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QTemporaryDir dir;
        Child socat, server;
        QVERIFY(startPtyPair(socat, dir.path()));
        // Identity block at 0x0050: address, baud code, parity code, 250 V, 5 A, model "566079".
        QVERIFY(startPymodbus(server, dir.filePath("ttyA"), 12, {"0x50=12,1,0,250,5,0x3536,0x3630,0x3739"}));

        Gui g(1.0);
        QVERIFY(g.f.port.select(dir.filePath("ttyB")));
        QWidget *search = showSearchDialog(g.f.ctx);
        child<QLineEdit>(search, "Text2")->setText("11");
        child<QLineEdit>(search, "Text1")->setText("13");
        click(search, "OK");
        QVERIFY(waitUntil([] { return !window("frmSearching"); }, 10000));
        QVERIFY(g.f.prompter.shown.isEmpty());
        QCOMPARE(g.main.list()->topLevelItemCount(), 1);
        QCOMPARE(rowTexts(g.main.list(), 0), (QStringList{"12(0CH)", "566079", " 250V", " 5A"}));
        QCOMPARE(g.f.session.Voltage, 250);
        QCOMPARE(g.f.session.Current, 5);
    }
};

QV_TEST_MAIN(TestScanEndToEnd)
#include "tst_scan_pty.moc"
