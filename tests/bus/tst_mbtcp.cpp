// Modbus TCP gateways (mbtcp://): the port's address, the MBAP framing of requests and replies
// over a real socket, the bus through qvsim's gateway (in process and `qvsim --mbtcp` with the
// headless scan).
#include "bus/bus.h"
#include "bus/crc.h"
#include "bus/frame.h"
#include "bus/mbtcplink.h"
#include "core/port.h"
#include "fixture.h"
#include "peers.h"
#include "sim/tcpserver.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include "dumprun.h"
#include "testmain.h"
#include <memory>

using namespace qv;
using namespace qv::test;

namespace {

QByteArray fromHexText(const char *text) { return QByteArray::fromHex(text); }

// An RTU frame whose CRC is made wrong on purpose, as the link hands a reply that is not ours.
QByteArray spoilt(const QByteArray &rtu)
{
    QByteArray b = withCrc(rtu);
    b[b.size() - 1] = static_cast<char>(b[b.size() - 1] ^ 0xFF);
    return b;
}

std::unique_ptr<MbtcpLink> gatewayLink(quint16 port)
{
    return std::make_unique<MbtcpLink>(*NetLink::parse(QStringLiteral("mbtcp://127.0.0.1:%1").arg(port)));
}

} // namespace

class TestMbtcp : public QObject {
    Q_OBJECT
private slots:
    // The port is "mbtcp://HOST[:PORT]", port 502 unless given; the link shows it as given.
    void address_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<int>("port");      // 0: refused
        QTest::addColumn<QString>("shown");
        QTest::newRow("default port") << "mbtcp://192.168.1.200" << 502 << "mbtcp://192.168.1.200";
        QTest::newRow("port given, upper-case scheme") << " MBTCP://gw.local:1502 " << 1502 << "mbtcp://gw.local:1502";
        QTest::newRow("ipv6, default port") << "mbtcp://[::1]" << 502 << "mbtcp://[::1]";
        QTest::newRow("port 0") << "mbtcp://gw:0" << 0 << "";
        QTest::newRow("no host") << "mbtcp://:502" << 0 << "";
    }
    void address()
    {
        QFETCH(QString, spec);
        QFETCH(int, port);
        QFETCH(QString, shown);
        QVERIFY(NetLink::isTcp(spec));
        QString why;
        const auto a = NetLink::parse(spec, &why);
        QCOMPARE(Port::exists(spec), port > 0);
        if (!a) {
            QCOMPARE(port, 0);
            QVERIFY2(why.contains(QStringLiteral("mbtcp://主机[:端口]")), qPrintable(why));
            return;
        }
        QCOMPARE(a->framing, NetLink::Framing::Mbap);
        QCOMPARE(int(a->port), port);
        QCOMPARE(MbtcpLink(*a).description(), shown);
    }

    // What the link writes for a request and hands the bus for the reply bytes that come back,
    // over a real socket. Each case is the link's first request (transaction 1). A last reply of
    // a transaction nobody sent closes each case: the bytes handed before it are the case's own.
    void framing_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QList<QByteArray>>("replies"); // the pieces the gateway writes
        QTest::addColumn<QByteArray>("handed");
        QTest::addColumn<Failure>("failure");           // the bus's judgement of it

        const QByteArray read = frame::readHolding(7, 0x50, 8);
        const QByteArray readMbap = fromHexText("000100000006" "07030050" "0008");
        const QByteArray data = fromHexText("0007000100000000FA000535363630373900");
        const QByteArray pdu = fromHexText("0310") + data.left(16);
        QByteArray reply = fromHexText("000100000013" "07") + pdu;
        const QByteArray good = withCrc(QByteArray("\x07", 1) + pdu);

        QTest::newRow("read, whole reply") << read << readMbap << QList<QByteArray>{reply} << good << Failure::None;
        QTest::newRow("reply split over two reads, header whole")
            << read << readMbap << QList<QByteArray>{reply.left(9), reply.mid(9)} << good << Failure::None;
        QTest::newRow("reply split inside the header")
            << read << readMbap << QList<QByteArray>{reply.left(4), reply.mid(4)} << good << Failure::None;
        QTest::newRow("exception (function | 0x80)")
            << read << readMbap << QList<QByteArray>{fromHexText("000100000003078302")} << withCrc(fromHexText("078302"))
            << Failure::Exception;
        QTest::newRow("another transaction id")
            << read << readMbap << QList<QByteArray>{fromHexText("000200000013") + "\x07" + pdu}
            << spoilt(QByteArray("\x07", 1) + pdu) << Failure::Corrupt;
        QTest::newRow("another unit id")
            << read << readMbap << QList<QByteArray>{fromHexText("000100000013") + "\x08" + pdu}
            << spoilt(QByteArray("\x08", 1) + pdu) << Failure::Corrupt;
        // Not the module's refusal: as a spoilt exception off the line, too short for the reply.
        QTest::newRow("exception for another transaction")
            << read << readMbap << QList<QByteArray>{fromHexText("000900000003078302")} << spoilt(fromHexText("078302"))
            << Failure::Short;

        const QByteArray ce = frame::calibration(7, fromHexText("0A305253"));
        QTest::newRow("0xCE calibration")
            << ce << fromHexText("000100000006" "07CE0A305253")
            << QList<QByteArray>{fromHexText("000100000009" "07CE0A30525300AA55")} << withCrc(fromHexText("07CE0A30525300AA55"))
            << Failure::None;
        // Address, 0xCE, 0x1A, code, the CRC of those four, three value bytes: nothing is cut off.
        const QByteArray correction = withCrc(fromHexText("07CE1A03")) + fromHexText("001234");
        QTest::newRow("0xCE frame not ending in its CRC")
            << correction << fromHexText("000100000009") + correction
            << QList<QByteArray>{fromHexText("00010000000307CE1A")} << withCrc(fromHexText("07CE1A")) << Failure::None;
        // Nothing awaits a reply to a broadcast: a gateway's word on it is dropped.
        QTest::newRow("broadcast to 250")
            << frame::writeSingle(250, 0x50, 9) << fromHexText("000100000006" "FA0600500009")
            << QList<QByteArray>{fromHexText("000100000003FA860B")} << QByteArray() << Failure::NoReply;
    }
    void framing()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, written);
        QFETCH(QList<QByteArray>, replies);
        QFETCH(QByteArray, handed);
        QFETCH(Failure, failure);

        QTcpServer gateway;
        QVERIFY(gateway.listen(QHostAddress::LocalHost, 0));
        auto link = gatewayLink(gateway.serverPort());
        QVERIFY2(link->open(), qPrintable(link->errorString()));
        QVERIFY(gateway.waitForNewConnection(5000));
        QTcpSocket *peer = gateway.nextPendingConnection();
        QCOMPARE(link->nextTransaction(), quint16(1));

        link->discard(); // as the bus does before every request
        link->write(request);
        QByteArray seen;
        QVERIFY(waitUntil([&] {
            seen += peer->readAll();
            return seen.size() >= written.size();
        }));
        QCOMPARE(seen, written);

        QByteArray got;
        for (const QByteArray &piece : replies) {
            // Nothing is handed over before a frame is whole.
            link->collect();
            got += link->readAll();
            QCOMPARE(got, QByteArray());
            peer->write(piece);
            peer->flush();
        }
        const QByteArray closing = fromHexText("FFFF00000003F78302");
        const QByteArray closingHanded = spoilt(fromHexText("F78302"));
        peer->write(closing);
        peer->flush();
        QVERIFY(waitUntil([&] {
            got += link->readAll();
            return got.endsWith(closingHanded);
        }));
        got.chop(closingHanded.size());
        QCOMPARE(got, handed);

        const int natural = frame::replyLength(request);
        const Request r{.frame = request, .await = natural > 0 ? natural : int(handed.size())};
        QCOMPARE(judge(r, handed).failure, failure);
    }

    // The bus through qvsim's gateway in process: the gateway passes on what it hears whole and
    // sound, and drops what it cannot check.
    void throughGateway_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<Failure>("failure");
        QTest::newRow("none") << "" << Failure::None;
        QTest::newRow("split reply") << "split" << Failure::None;
        QTest::newRow("exception") << "exception" << Failure::Exception;
        QTest::newRow("bad CRC on the line: dropped") << "badcrc" << Failure::NoReply;
    }
    void throughGateway()
    {
        QFETCH(QString, fault);
        QFETCH(Failure, failure);
        sim::SimBus simBus;
        simBus.add(sim::makeModule(7, QStringLiteral("566079")));
        if (!fault.isEmpty())
            simBus.setFault(*sim::faultFromName(fault), 1, 5);
        sim::TcpServer gateway(&simBus, sim::TcpServer::Framing::Mbap);
        QString why;
        QVERIFY2(gateway.listen(QHostAddress::LocalHost, 0, &why), qPrintable(why));
        QCOMPARE(gateway.url(), QStringLiteral("mbtcp://127.0.0.1:%1").arg(gateway.port()));

        Bus bus;
        bus.setLink(gatewayLink(gateway.port()));
        QVERIFY2(bus.open(), qPrintable(bus.lastError()));
        const Reply r = QCoro::waitFor(bus.exchange({.frame = frame::readHolding(7, 0x50, 8), .await = 21, .limitMs = 300}));
        QCOMPARE(r.failure, failure);
        if (failure == Failure::None) {
            QCOMPARE(r.bytes.size(), 21);
            QCOMPARE(r.bytes.mid(13, 6), QByteArray("566079"));
        }
        QCOMPARE(simBus.received().size(), 1);
        QCOMPARE(simBus.received().first(), frame::readHolding(7, 0x50, 8));
    }

    // A calibration, a broadcast and a unit nobody answers, one after another on one connection.
    void gatewayExchanges()
    {
        sim::SimBus simBus;
        sim::Module *m = simBus.add(sim::makeModule(7, QStringLiteral("566079")));
        m->setCalibrationReply(fromHexText("07CE0A3052530102"));
        sim::TcpServer gateway(&simBus, sim::TcpServer::Framing::Mbap);
        QString why;
        QVERIFY2(gateway.listen(QHostAddress::LocalHost, 0, &why), qPrintable(why));
        Bus bus;
        bus.setLink(gatewayLink(gateway.port()));
        QVERIFY2(bus.open(), qPrintable(bus.lastError()));

        const QByteArray ce = frame::calibration(7, fromHexText("0A305253"));
        const Reply calibrated = QCoro::waitFor(bus.exchange(ce, {.await = 8, .limitMs = 2000}));
        QVERIFY2(calibrated.ok, qPrintable(calibrated.describe()));
        // The block's last two bytes went as its CRC: the gateway cannot tell.
        QCOMPARE(calibrated.bytes, withCrc(fromHexText("07CE0A305253")));
        QCOMPARE(m->calibrationLog().size(), 1);

        const QByteArray broadcast = frame::writeSingle(BroadcastAddress, 0x50, 7);
        QVERIFY(QCoro::waitFor(bus.exchange(broadcast, {.broadcast = true})).ok);
        QCOMPARE(simBus.received().last(), broadcast);

        QCOMPARE(QCoro::waitFor(bus.exchange(frame::readHolding(9, 0x50, 8), {.await = 21, .limitMs = 300})).failure,
                 Failure::NoReply);
        const Reply id = QCoro::waitFor(bus.exchange(frame::readHolding(7, 0x50, 8), {.await = 21, .limitMs = 2000}));
        QVERIFY2(id.ok, qPrintable(id.describe()));
        QCOMPARE(static_cast<MbtcpLink *>(bus.link())->nextTransaction(), quint16(5));
    }

    // `qvsim --mbtcp 0` prints its port; the headless scan lists the modules behind it.
    void scanQvsim()
    {
        Child sim;
        sim.p.start(qvsimPath(), {"--mbtcp", "0", "--module", "5:566079", "--module", "7:569519"});
        const QString url = sim.firstLine();
        QVERIFY2(url.startsWith(QLatin1String("mbtcp://127.0.0.1:")), qPrintable(url));
        QCOMPARE(scannedAddresses(url), (QList<int>{5, 7}));
    }
};

QV_TEST_GUILESS_MAIN(TestMbtcp)
#include "tst_mbtcp.moc"
