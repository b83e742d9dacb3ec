// Independent Modbus peers: mbpoll (libmodbus) reads qvsim, and our bus reads and writes a
// pymodbus server, in RTU over pseudo-terminals and in Modbus TCP.
#include "bus/bus.h"
#include "bus/crc.h"
#include "bus/frame.h"
#include "bus/mbtcplink.h"
#include "bus/seriallink.h"
#include "fixture.h"
#include "peers.h"
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include "testmain.h"
#include <memory>
#include <qcoro/qcorotask.h>

using namespace qv;
using namespace qv::test;

namespace {

// mbpoll's "[80]: \t7" lines as register -> value.
QMap<int, int> registers(const QByteArray &out)
{
    static const QRegularExpression line(QStringLiteral("^\\[(\\d+)\\]:\\s*(-?\\d+)\\s*$"), QRegularExpression::MultilineOption);
    QMap<int, int> regs;
    auto it = line.globalMatch(QString::fromLocal8Bit(out));
    while (it.hasNext()) {
        const auto m = it.next();
        regs.insert(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return regs;
}

Request read(int address, int start, int count)
{
    return {.frame = frame::readHolding(address, start, count), .await = 5 + 2 * count, .limitMs = 2000};
}

} // namespace

class TestInterop : public QObject {
    Q_OBJECT
    QString m_socat, m_mbpoll;

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(qvsimPath()).isExecutable(), "QVSIM not set");
        m_socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        m_mbpoll = QStandardPaths::findExecutable(QStringLiteral("mbpoll"));
    }

    // mbpoll reads the identity block of a qvsim module: address 7 in register 80, the model
    // code "566079" as three registers of two ASCII characters each; in RTU, and in Modbus TCP
    // from qvsim as a gateway.
    void mbpollReadsQvsim_data()
    {
        QTest::addColumn<bool>("throughSocat");
        QTest::addColumn<bool>("modbusTcp");
        QTest::newRow("qvsim --device on a socat pair") << true << false;
        QTest::newRow("qvsim --pty") << false << false;
        QTest::newRow("qvsim --mbtcp") << false << true;
    }
    void mbpollReadsQvsim()
    {
        QFETCH(bool, throughSocat);
        QFETCH(bool, modbusTcp);
        if (m_mbpoll.isEmpty())
            QSKIP("mbpoll is not installed");
        if (throughSocat && m_socat.isEmpty())
            QSKIP("socat is not installed");
        QTemporaryDir dir;
        Child socat, sim;
        QString device;
        QStringList mode{"-m", "rtu", "-b", "9600", "-P", "none"};
        if (modbusTcp) {
            sim.p.start(qvsimPath(), {"--mbtcp", "0", "--module", "7:566079"});
            const QString url = sim.firstLine();
            QVERIFY2(url.startsWith("mbtcp://127.0.0.1:"), qPrintable(url));
            mode = QStringList{"-m", "tcp", "-p", url.section(':', -1)};
            device = QStringLiteral("127.0.0.1");
        } else if (throughSocat) {
            QVERIFY(startPtyPair(socat, dir.path()));
            sim.p.start(qvsimPath(), {"--device", dir.filePath("ttyA"), "--module", "7:566079"});
            QCOMPARE(sim.firstLine(), dir.filePath("ttyA"));
            device = dir.filePath("ttyB");
        } else {
            device = startQvsim(sim, {"7:566079"});
            QVERIFY(device.startsWith("/dev/"));
        }
        QProcess mbpoll;
        mbpoll.start(m_mbpoll, mode + QStringList{"-a", "7", "-r", "80", "-c", "8", "-t", "4", "-0", "-1", device});
        QVERIFY(mbpoll.waitForFinished(30000));
        const QByteArray out = mbpoll.readAllStandardOutput();
        QVERIFY2(mbpoll.exitCode() == 0, out.constData());
        const QMap<int, int> regs = registers(out);
        QCOMPARE(regs.size(), 8);
        QCOMPARE(regs.value(80), 7);
        QCOMPARE(regs.value(85), ('5' << 8) | '6');
        QCOMPARE(regs.value(86), ('6' << 8) | '0');
        QCOMPARE(regs.value(87), ('7' << 8) | '9');
    }

    // Our bus against pymodbus, over SerialLink behind a socat pair and as a Modbus TCP client
    // (the server at unit id 5): preset registers come back, a 0x10 write is echoed and reads
    // back, a 0x06 write likewise, a refused read is an exception, a unit nobody serves is silent.
    void busTalksToPymodbus_data()
    {
        QTest::addColumn<bool>("modbusTcp");
        QTest::newRow("RTU on a pseudo-terminal") << false;
        QTest::newRow("Modbus TCP (mbtcp://)") << true;
    }
    void busTalksToPymodbus()
    {
        QFETCH(bool, modbusTcp);
        if (const QString why = missingPeers(); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QStringList presets{"0x50=5,1,0,250,5,0x3536,0x3630,0x3739", "100=11,22,33"};
        QTemporaryDir dir;
        Child socat, server;
        Bus bus;
        if (modbusTcp) {
            const quint16 port = startPymodbusTcp(server, 5, presets);
            QVERIFY(port > 0);
            bus.setLink(std::make_unique<MbtcpLink>(*NetLink::parse(QStringLiteral("mbtcp://127.0.0.1:%1").arg(port))));
        } else {
            QVERIFY(startPtyPair(socat, dir.path()));
            QVERIFY(startPymodbus(server, dir.filePath("ttyA"), 5, presets));
            bus.setLink(std::make_unique<SerialLink>(dir.filePath("ttyB")));
        }
        QVERIFY2(bus.open(), qPrintable(bus.lastError()));

        const Reply id = QCoro::waitFor(bus.exchange(read(5, 0x50, 8)));
        QVERIFY2(id.ok, qPrintable(id.describe()));
        QCOMPARE(be16(id.bytes, 3), 5);
        QCOMPARE(id.bytes.mid(13, 6), QByteArray("566079"));
        const Reply preset = QCoro::waitFor(bus.exchange(read(5, 100, 3)));
        QVERIFY(preset.ok);
        QCOMPARE(preset.bytes.mid(3, 6), QByteArray::fromHex("000B00160021"));

        const QByteArray write = frame::writeMultiple(5, 100, {0xBEEF, 42});
        const Reply echo = QCoro::waitFor(bus.exchange({.frame = write, .await = 8, .limitMs = 2000, .accept = Accept::AtLeast}));
        QVERIFY2(echo.ok, qPrintable(echo.describe()));
        QCOMPARE(echo.bytes, withCrc(write.left(6)));
        const Reply back = QCoro::waitFor(bus.exchange(read(5, 100, 3)));
        QVERIFY(back.ok);
        QCOMPARE(back.bytes.mid(3, 6), QByteArray::fromHex("BEEF002A0021"));

        const QByteArray single = frame::writeSingle(5, 102, 0x0102);
        const Reply singleEcho = QCoro::waitFor(bus.exchange({.frame = single, .await = 8, .limitMs = 2000, .accept = Accept::AtLeast}));
        QVERIFY(singleEcho.ok);
        QCOMPARE(singleEcho.bytes, single);
        QCOMPARE(QCoro::waitFor(bus.exchange(read(5, 102, 1))).bytes.mid(3, 2), QByteArray::fromHex("0102"));

        const Reply refused = QCoro::waitFor(bus.exchange(read(5, 1020, 8)));
        QCOMPARE(refused.failure, Failure::Exception);
        QCOMPARE(refused.exceptionCode, 2);

        // Nobody at address 6: the pymodbus server stays silent and the limit ends the wait.
        // (pymodbus drops a Modbus TCP request for a unit it does not serve.)
        QCOMPARE(QCoro::waitFor(bus.exchange({.frame = frame::readHolding(6, 0x50, 8), .await = 21, .limitMs = 300})).failure,
                 Failure::NoReply);
    }
};

QV_TEST_GUILESS_MAIN(TestInterop)
#include "tst_interop.moc"
