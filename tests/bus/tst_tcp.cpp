// RTU frames over TCP, as through a serial device server: the link against `qvsim --tcp`, the
// headless scan through it and through socat relaying TCP to qvsim on a pseudo-terminal (an
// independent relay), a panel's poll and calibration over TCP, and the server going away and
// coming back (the windows and `record` wait for it, `dump` and `scan` fail).
#include "bus/bus.h"
#include "bus/frame.h"
#include "bus/mbtcplink.h"
#include "bus/tcplink.h"
#include "../panels/panelhelpers.h"
#include "peers.h"
#include "sim/tcpserver.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include "dumprun.h"
#include "testmain.h"
#include <memory>

using namespace qv;
using namespace qv::test;


namespace {

// `qvsim --tcp PORT` serving the given modules; its first line is the URL a client gives.
QString startTcpSim(Child &sim, quint16 port, const QStringList &modules, const QStringList &options = {})
{
    QStringList args{QStringLiteral("--tcp"), QString::number(port)};
    for (const QString &m : modules)
        args << QStringLiteral("--module") << m;
    sim.p.start(qvsimPath(), args + options);
    const QString url = sim.firstLine();
    return url.startsWith(QLatin1String("tcp://")) ? url : QString();
}

// A port nobody listens on right now.
quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

Request identityOverTcp(int address) { return {.frame = frame::readHolding(address, 0x50, 8), .await = 21, .limitMs = 2000}; }

// qvbench with its settings and records in `dir`; the exit status (-1: it did not end), stdout
// and stderr.
struct QvbenchRun {
    int code = -1;
    QByteArray out;
    QString err;
};
QvbenchRun runQvbench(const QStringList &args, const QString &dir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir + QStringLiteral("/data"));
    p.setProcessEnvironment(env);
    p.start(qvbenchPath(), args);
    QvbenchRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace

class TestTcp : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("host"); // empty: refused
        QTest::addColumn<int>("port");
        QTest::newRow("ipv4") << "tcp://192.168.1.200:4001" << "192.168.1.200" << 4001;
        QTest::newRow("name, upper-case scheme") << " TCP://rs485-box.local:502 " << "rs485-box.local" << 502;
        QTest::newRow("ipv6") << "tcp://[::1]:26" << "::1" << 26;
        QTest::newRow("no port") << "tcp://192.168.1.200" << "" << 0;
        QTest::newRow("port 0") << "tcp://host:0" << "" << 0;
        QTest::newRow("port too big") << "tcp://host:65536" << "" << 0;
        QTest::newRow("no host") << "tcp://:502" << "" << 0;
        QTest::newRow("blank in host") << "tcp://a b:502" << "" << 0;
        QTest::newRow("path after port") << "tcp://host:502/x" << "" << 0;
    }
    void parse()
    {
        QFETCH(QString, spec);
        QFETCH(QString, host);
        QFETCH(int, port);
        QVERIFY(TcpLink::isTcp(spec));
        QString why;
        const auto a = TcpLink::parse(spec, &why);
        QCOMPARE(a.has_value(), !host.isEmpty());
        if (a) {
            QCOMPARE(a->host, host);
            QCOMPARE(int(a->port), port);
        } else {
            QVERIFY(why.contains(QStringLiteral("tcp://主机:端口")));
        }
        QCOMPARE(Port::exists(spec), !host.isEmpty());
    }

    void nobodyListens()
    {
        TcpLink link(*TcpLink::parse(QStringLiteral("tcp://127.0.0.1:%1").arg(freePort())));
        QVERIFY(!link.open());
        QVERIFY2(link.errorString().startsWith(QStringLiteral("无法连接 tcp://127.0.0.1:")), qPrintable(link.errorString()));
        QVERIFY(!link.isOpen());
    }

    // Without tries to come back (as `dump` and `scan` run), a dropped connection is one error,
    // like an unplugged adapter; connecting again works, to the same server (a die fault only
    // drops the connection) or to a new one on its port.
    void serverGoesAway_data()
    {
        QTest::addColumn<bool>("whileWaiting");
        QTest::newRow("exchange waiting (die fault)") << true;
        QTest::newRow("port idle, server stopped") << false;
    }
    void serverGoesAway()
    {
        QFETCH(bool, whileWaiting);
        const quint16 port = freePort();
        auto sim = std::make_unique<Child>();
        const QString url = startTcpSim(*sim, port, {"7:566079"}, whileWaiting ? QStringList{"--fault", "die:1:50"} : QStringList{});
        QCOMPARE(url, QStringLiteral("tcp://127.0.0.1:%1").arg(port));
        Bus bus;
        bus.setReconnect(false);
        bus.setLink(std::make_unique<TcpLink>(*TcpLink::parse(url)));
        QSignalSpy errors(&bus, &Bus::portError);
        QSignalSpy dropped(&bus, &Bus::reconnecting);
        QVERIFY2(bus.open(), qPrintable(bus.lastError()));
        if (whileWaiting) {
            const Reply r = QCoro::waitFor(bus.exchange({.frame = frame::readHolding(7, 0x50, 8), .await = 21, .limitMs = 20000}));
            QCOMPARE(r.failure, Failure::PortError);
        } else {
            QVERIFY(QCoro::waitFor(bus.exchange(identityOverTcp(7))).ok);
            sim->p.terminate();
            QVERIFY(sim->p.waitForFinished(5000));
        }
        QVERIFY(waitUntil([&] { return errors.count() > 0; }, 10000));
        waitUntil([] { return false; }, 100); // a flood of errors would show here
        QCOMPARE(errors.count(), 1);
        QVERIFY2(errors.first().first().toString().contains(QStringLiteral("已断开")), qPrintable(errors.first().first().toString()));
        QVERIFY(!bus.isOpen());
        QCOMPARE(QCoro::waitFor(bus.exchange(identityOverTcp(7))).failure, Failure::PortClosed);

        if (!whileWaiting) {
            sim = std::make_unique<Child>();
            QCOMPARE(startTcpSim(*sim, port, {"7:566079"}), url);
        }
        QVERIFY2(bus.open(), qPrintable(bus.lastError()));
        const Reply r = QCoro::waitFor(bus.exchange(identityOverTcp(7)));
        QVERIFY(r.ok);
        QCOMPARE(r.bytes.size(), 21);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(dropped.count(), 0);
    }

    // The server stops and starts again on its port: the port stays open and says it is coming
    // back; meanwhile an exchange fails at once as a port error (recorded, nothing written); once
    // the link is back exchanges go through. A close stops the tries.
    void comesBack_data()
    {
        QTest::addColumn<bool>("gateway");
        QTest::newRow("tcp://") << false;
        QTest::newRow("mbtcp://") << true;
    }
    void comesBack()
    {
        QFETCH(bool, gateway);
        sim::SimBus simBus;
        simBus.add(sim::makeModule(7, QStringLiteral("566079")));
        sim::TcpServer server(&simBus, gateway ? NetLink::Framing::Mbap : NetLink::Framing::Rtu);
        QString why;
        QVERIFY2(server.listen(QHostAddress::LocalHost, 0, &why), qPrintable(why));
        const quint16 port = server.port();
        const QString url = server.url();
        const auto address = NetLink::parse(url);
        QVERIFY(address);
        Bus bus;
        bus.setTimeScale(0.01);
        if (gateway)
            bus.setLink(std::make_unique<MbtcpLink>(*address));
        else
            bus.setLink(std::make_unique<TcpLink>(*address));
        QVERIFY2(bus.open(), qPrintable(bus.lastError()));
        // A generous limit on the time scale: an exchange that waited for it would show.
        const Request read{.frame = frame::readHolding(7, 0x50, 8), .await = 21, .limitMs = 200000};
        QVERIFY(QCoro::waitFor(bus.exchange(read)).ok);

        QSignalSpy dropped(&bus, &Bus::reconnecting);
        QSignalSpy back(&bus, &Bus::reconnected);
        QSignalSpy errors(&bus, &Bus::portError);
        QSignalSpy opened(&bus, &Bus::openChanged);
        QList<ExchangeRecord> records;
        QObject::connect(&bus, &Bus::exchanged, &bus, [&records](const ExchangeRecord &e) { records << e; });
        server.close();
        QVERIFY(dropped.wait(10000));
        QCOMPARE(dropped.first().first().toString(),
                 QStringLiteral("网络连接 %1 已断开：串口服务器断开了连接").arg(url));
        QVERIFY(bus.isOpen());
        QVERIFY(bus.link()->isDown());
        waitUntil([] { return false; }, 50); // tries refused meanwhile change nothing
        for (int i = 0; i < 2; ++i) {
            QCoro::Task<Reply> t = bus.exchange(read);
            QVERIFY(t.isReady()); // done before the loop turns: no waiting for the limit
            QCOMPARE(QCoro::waitFor(std::move(t)).failure, Failure::PortError);
        }
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.last().failure, Failure::PortError);
        QVERIFY(records.last().request.isEmpty()); // nothing was written
        QCOMPARE(dropped.count(), 1);

        QVERIFY2(server.listen(QHostAddress::LocalHost, port, &why), qPrintable(why));
        QVERIFY(back.wait(10000));
        QVERIFY(!bus.link()->isDown());
        const Reply r = QCoro::waitFor(bus.exchange(read));
        QVERIFY2(r.ok, qPrintable(r.describe()));
        QCOMPARE(r.bytes.mid(13, 6), QByteArray("566079"));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(opened.count(), 0);
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(back.count(), 1);

        // Dropped again, then closed by the operator: no more tries.
        server.close();
        QVERIFY(dropped.wait(10000));
        bus.close();
        QCOMPARE(opened.count(), 1);
        QVERIFY(!bus.isOpen());
        QVERIFY2(server.listen(QHostAddress::LocalHost, port, &why), qPrintable(why));
        waitUntil([] { return false; }, 100); // ten tries' time on this scale
        QVERIFY(!server.hasClient());
        QCOMPARE(back.count(), 1);
        QCOMPARE(QCoro::waitFor(bus.exchange(read)).failure, Failure::PortClosed);
    }

    // `record` goes on across a drop: the polls meanwhile fail, the run ends well once a poll
    // after it was good. `dump` and `scan` fail on a dropped link, and so does every script on
    // a server nobody listens on.
    void recordAcrossDrop()
    {
        Child sim;
        const QString url = startTcpSim(sim, 0, {"1:566079"}, {"--fault", "die:1:0"}); // the first request drops the link
        QVERIFY(!url.isEmpty());
        QTemporaryDir dir;
        const QvbenchRun r = runQvbench({"record", "--port", url, "--time-scale", "0.01", "--address", "1", "--model", "566079",
                                         "--ticks", "20", "--db", dir.filePath("records.sqlite")},
                                        dir.path());
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(QStringLiteral("网络连接 %1 已断开：串口服务器断开了连接").arg(url)), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("网络连接 %1 已恢复").arg(url)), qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o.value("ticks").toInt(), 20);
        const int good = o.value("good").toInt();
        QVERIFY2(good > 0 && good < 20, r.out.constData());
        QVERIFY(o.value("rows").toInt() > 0);
    }

    void scriptsFail_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("listening"); // false: nobody listens on the port
        QTest::addColumn<QString>("err");
        const QStringList dump{"dump", "--address", "1", "--model", "566079", "--ticks", "5"};
        QTest::newRow("dump, nobody listens") << dump << false << QStringLiteral("无法连接");
        QTest::newRow("record, nobody listens") << QStringList{"record", "--address", "1", "--ticks", "5", "--db", "r.sqlite"} << false
                                                << QStringLiteral("无法连接");
        QTest::newRow("dump, link dropped") << dump << true << QStringLiteral("已断开");
        QTest::newRow("scan, link dropped") << QStringList{"scan", "--from", "1", "--to", "5"} << true << QStringLiteral("已断开");
    }
    void scriptsFail()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, listening);
        QFETCH(QString, err);
        Child sim;
        QString url = QStringLiteral("tcp://127.0.0.1:%1").arg(freePort());
        if (listening)
            url = startTcpSim(sim, 0, {"1:566079"}, {"--fault", "die:1:0"});
        QVERIFY(!url.isEmpty());
        QTemporaryDir dir;
        const QvbenchRun r = runQvbench(args + QStringList{"--port", url, "--time-scale", "0.01"}, dir.path());
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        QVERIFY2(r.out.isEmpty(), r.out.constData());
    }

    // The headless scan lists the modules behind qvsim's own TCP port and behind socat relaying
    // TCP to qvsim on a pseudo-terminal.
    void scan_data()
    {
        QTest::addColumn<bool>("relay");
        QTest::newRow("qvsim --tcp") << false;
        QTest::newRow("socat relay to a pseudo-terminal") << true;
    }
    void scan()
    {
        QFETCH(bool, relay);
        const QStringList modules{"5:566079", "7:569519"};
        Child sim, socat;
        QString url;
        if (!relay) {
            url = startTcpSim(sim, 0, modules);
        } else {
            const QString socatPath = QStandardPaths::findExecutable(QStringLiteral("socat"));
            if (socatPath.isEmpty())
                QSKIP("socat is not installed");
            const QString device = startQvsim(sim, modules);
            QVERIFY(!device.isEmpty());
            const quint16 port = freePort();
            socat.p.start(socatPath, {"-d", "-d", QStringLiteral("TCP-LISTEN:%1,bind=127.0.0.1,reuseaddr").arg(port),
                                      QStringLiteral("FILE:%1,raw,echo=0").arg(device)});
            QByteArray log;
            QVERIFY(waitUntil([&] {
                log += socat.p.readAllStandardError();
                return log.contains("listening on");
            }, 20000));
            url = QStringLiteral("tcp://127.0.0.1:%1").arg(port);
        }
        QVERIFY(!url.isEmpty());
        QCOMPARE(scannedAddresses(url), (QList<int>{5, 7}));
    }

    // A panel over TCP: live readings, a calibration in debug mode, the module's reply shown.
    void panelOverTcp()
    {
        PanelRig r(QStringLiteral("566079"));
        r.module->setLive(true);
        r.f.bus.setTimeScale(1); // the real time limits: a network adds its own delays
        sim::TcpServer server(&r.f.sim);
        QString why;
        QVERIFY2(server.listen(QHostAddress::LocalHost, 0, &why), qPrintable(why));
        QVERIFY(r.f.port.select(server.url()));
        QVERIFY2(r.f.bus.open(), qPrintable(r.f.bus.lastError()));
        QVERIFY(r.open());
        QVERIFY(waitUntil([&] { return !r.text(QStringLiteral("Text3(0)")).isEmpty(); }, 10000));
        QVERIFY(qAbs(r.text(QStringLiteral("Text3(0)")).toDouble() - 220.0) < 1.0);
        QCOMPARE(r.text(QStringLiteral("LabErr")), QStringLiteral("0"));
        r.debugMode();
        QSignalSpy done(r.p.data(), &panel::Panel::commandFinished);
        r.click(QStringLiteral("comi"));
        QVERIFY(done.wait(10000));
        QCOMPARE(r.module->calibrationLog().size(), 1);
        QVERIFY(r.text(QStringLiteral("Labfhzj")).toInt() > 0);
    }

    // The device server drops the connection under a reading panel and comes back: the port
    // stays open; until the link is back a tick's reads fail at once as port errors and the tick
    // counts as failed, the boxes keeping what they showed; then the panel reads as before with
    // nobody opening the port again.
    void panelLinkLost()
    {
        PanelRig r(QStringLiteral("569519"));
        r.module->setLive(true);
        r.f.bus.setTimeScale(1);
        sim::TcpServer server(&r.f.sim);
        QString why;
        QVERIFY2(server.listen(QHostAddress::LocalHost, 0, &why), qPrintable(why));
        const quint16 port = server.port();
        QVERIFY(r.f.port.select(server.url()));
        QVERIFY(r.openHeld());
        QCOMPARE(r.p->description().blocks.size(), 2);
        r.tick();
        QCOMPARE(r.text(QStringLiteral("LabStatus")), QStringLiteral("模块地址：1　通讯正常"));
        const QString shown = r.box(0);
        QVERIFY(!shown.isEmpty());

        QSignalSpy dropped(&r.f.bus, &Bus::reconnecting);
        QSignalSpy back(&r.f.bus, &Bus::reconnected);
        QSignalSpy opened(&r.f.bus, &Bus::openChanged);
        QList<Failure> sent;
        QObject::connect(&r.f.bus, &Bus::exchanged, &r.f.bus, [&sent](const ExchangeRecord &e) { sent << e.failure; });
        server.close();
        QVERIFY(dropped.wait(10000));
        QVERIFY(r.f.bus.isOpen());
        const int errors = r.text(QStringLiteral("LabErr")).toInt();
        for (int i = 0; i < 3; ++i)
            r.tick();
        // Each tick while the link is down counts one failed poll and sends nothing; the status
        // line says the link is coming back.
        const int failed = r.text(QStringLiteral("LabErr")).toInt();
        QCOMPARE(failed, errors + 3);
        QCOMPARE(sent.count(Failure::PortError), sent.size());
        QVERIFY2(r.text(QStringLiteral("LabStatus")).contains(QStringLiteral("正在重新连接")), qPrintable(r.text(QStringLiteral("LabStatus"))));
        QCOMPARE(r.p->find<ui::Label>(QStringLiteral("LabStatus"))->textColor(), QColor(Qt::red));
        QCOMPARE(r.box(0), shown);

        QVERIFY2(server.listen(QHostAddress::LocalHost, port, &why), qPrintable(why));
        QVERIFY(back.wait(10000));
        sent.clear();
        r.tick();
        QCOMPARE(sent, (QList<Failure>{Failure::None, Failure::None}));
        QCOMPARE(r.text(QStringLiteral("LabStatus")), QStringLiteral("模块地址：1　通讯正常"));
        QCOMPARE(r.text(QStringLiteral("LabErr")).toInt(), failed);
        QCOMPARE(opened.count(), 0);
    }

    // Nobody listens where the panel's port points: the status line says the connection was
    // refused, not that the module is silent, and the ticks send nothing.
    void panelRefused()
    {
        PanelRig r(QStringLiteral("566079"));
        r.f.bus.setTimeScale(1);
        const QString url = QStringLiteral("tcp://127.0.0.1:%1").arg(freePort());
        QVERIFY(r.f.port.select(url));
        QVERIFY(r.openHeld());
        QVERIFY(!r.f.bus.isOpen());
        const QString refused = QStringLiteral("模块地址：1　无法连接 %1：Connection refused；尚未读到数值").arg(url);
        QCOMPARE(r.text(QStringLiteral("LabStatus")), refused);
        QSignalSpy sent(&r.f.bus, &Bus::exchanged);
        r.tick();
        r.tick();
        QCOMPARE(sent.count(), 0);
        QCOMPARE(r.text(QStringLiteral("LabErr")), QStringLiteral("2"));
        QCOMPARE(r.text(QStringLiteral("LabStatus")), refused);
    }
};

QV_TEST_MAIN(TestTcp)
#include "tst_tcp.moc"
