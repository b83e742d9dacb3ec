// End to end over a real pseudo-terminal: SerialLink + Bus against a qvsim child process.
#include "bus/bus.h"
#include "bus/frame.h"
#include "bus/seriallink.h"
#include "fixture.h"
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include "testmain.h"
#include <csignal>
#include <memory>
#include <qcoro/qcorotask.h>

using namespace qv;
using namespace qv::test;


namespace {

// A qvsim child serving a pseudo-terminal; its device path is the first line it prints.
struct Qvsim {
    QProcess process;
    // Set from the first line qvsim prints; stays empty until start succeeds.
    QString device;

    // Blocks until qvsim prints a whole line, each wait allowing ten seconds; returns false if the
    // child does not start, goes quiet, or prints an empty first line.
    bool start(const QStringList &args)
    {
        // Keeps stderr apart, so only stdout is read as the device path.
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(qvsimPath(), args);
        if (!process.waitForStarted(10000))
            return false;
        while (!process.canReadLine())
            if (!process.waitForReadyRead(10000))
                return false;
        device = QString::fromLocal8Bit(process.readLine()).trimmed();
        return !device.isEmpty();
    }
    // Kills a child that is still running, so a failed check leaves no simulator behind, then
    // waits up to five seconds for it to end.
    ~Qvsim()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

// Eight registers from 0x50; a whole reply is 21 bytes: address, function, byte count, 16 data
// bytes and the two CRC bytes.
Request identityRead(int address) { return {.frame = frame::readHolding(address, 0x50, 8), .await = 21, .limitMs = 2000}; }

} // namespace

class TestPty : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // qvsimPath is empty when the simulator was not built, so every case is skipped instead of
        // failing.
        if (qvsimPath().isEmpty())
            QSKIP("QVSIM is not set: qvsim was not built alongside this test");
        QVERIFY(m_dir.isValid());
    }

    // Reads over the pty; closing and reopening the device leaves the simulator serving.
    void exchangeOverPty()
    {
        Qvsim sim;
        QVERIFY(sim.start({"--pty", "--module", "7:566079", "--module", "12:VLMA"}));
        Bus bus;
        bus.setLink(std::make_unique<SerialLink>(sim.device));
        for (int round = 0; round < 2; ++round) {
            QVERIFY2(bus.open(), qPrintable(bus.lastError()));
            const Reply a = QCoro::waitFor(bus.exchange(identityRead(7)));
            QVERIFY(a.ok);
            // The first register after the three-byte header holds the module's address, 7 here.
            QCOMPARE(be16(a.bytes, 3), 7);
            // Bytes 13 to 18 carry the text given after the colon in --module.
            QCOMPARE(a.bytes.mid(13, 6), QByteArray("566079"));
            const Reply b = QCoro::waitFor(bus.exchange(identityRead(12)));
            QVERIFY(b.ok);
            // A text shorter than six bytes comes back padded with zero bytes.
            QCOMPARE(b.bytes.mid(13, 6), QByteArray("VLMA\0\0", 6));
            // Nothing answers address 9, so a 100 ms limit is enough to reach NoReply quickly.
            QCOMPARE(QCoro::waitFor(bus.exchange({.frame = frame::readHolding(9, 0x50, 8), .await = 21, .limitMs = 100})).failure,
                     Failure::NoReply);
            bus.close();
        }
    }

    // Faults and latency injected by qvsim arrive through the real device as the bus expects them.
    void faultsOverPty_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<Failure>("failure");
        QTest::newRow("split") << QStringList{"--fault", "split:1:50"} << 2000 << Failure::None;
        QTest::newRow("bad CRC") << QStringList{"--fault", "badcrc:1"} << 2000 << Failure::Corrupt;
        QTest::newRow("short") << QStringList{"--fault", "short:1"} << 2000 << Failure::Short;
        QTest::newRow("garbage") << QStringList{"--fault", "garbage:1"} << 2000 << Failure::Corrupt; // noise, then the reply
        QTest::newRow("exception") << QStringList{"--fault", "exception:1"} << 2000 << Failure::Exception;
        // A missing reply only needs to be waited out, so a short limit keeps this row fast.
        QTest::newRow("silence") << QStringList{"--fault", "silence:1"} << 200 << Failure::NoReply;
        // 300 ms of latency against a 100 ms limit must fail; the next row's 50 ms against 5000 ms
        // must pass.
        QTest::newRow("latency past the limit") << QStringList{"--latency", "300"} << 100 << Failure::NoReply;
        QTest::newRow("latency within the limit") << QStringList{"--latency", "50"} << 5000 << Failure::None;
    }
    void faultsOverPty()
    {
        QFETCH(QStringList, options);
        QFETCH(int, limitMs);
        QFETCH(Failure, failure);
        Qvsim sim;
        QVERIFY(sim.start(QStringList{"--pty", "--module", "7:566079"} + options));
        Bus bus;
        bus.setLink(std::make_unique<SerialLink>(sim.device));
        QVERIFY(bus.open());
        // The options act on this first exchange only.
        QCOMPARE(QCoro::waitFor(bus.exchange({.frame = frame::readHolding(7, 0x50, 8), .await = 21, .limitMs = limitMs})).failure,
                 failure);
        // Faults were for one reply; a late reply is dropped by the next exchange's discard.
        QVERIFY(QCoro::waitFor(bus.exchange({.frame = frame::readHolding(7, 0x50, 8), .await = 21, .limitMs = 5000})).ok);
    }

    // qvsim ends cleanly on SIGINT and SIGTERM and removes the link it made.
    void qvsimStops_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void qvsimStops()
    {
        QFETCH(int, signal);
        const QString link = m_dir.filePath(QStringLiteral("stop-%1").arg(signal));
        Qvsim sim;
        QVERIFY(sim.start({"--pty", "--link", link, "--module", "1:566079"}));
        // --link makes a symlink at the given path that points to the pty qvsim printed.
        QCOMPARE(QFileInfo(link).symLinkTarget(), sim.device);
        ::kill(static_cast<pid_t>(sim.process.processId()), signal);
        QVERIFY(sim.process.waitForFinished(5000));
        QCOMPARE(sim.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.process.exitCode(), 0);
        // A clean exit removes the symlink it made.
        QVERIFY(!QFileInfo(link).isSymLink());
    }

    // The simulator goes away while the port is open: one error, port closed, no flood; a new
    // simulator on the same device name is reachable after reopening.
    void farEndCloses_data()
    {
        QTest::addColumn<bool>("whileWaiting");
        QTest::newRow("port idle") << false;
        QTest::newRow("exchange waiting (die fault)") << true;
    }
    void farEndCloses()
    {
        QFETCH(bool, whileWaiting);
        // Each row gets its own link name, so one row's link never meets the other's.
        const QString link = m_dir.filePath(QStringLiteral("tty-%1").arg(whileWaiting));
        auto sim = std::make_unique<Qvsim>();
        QStringList args{"--pty", "--link", link, "--module", "7:566079"};
        if (whileWaiting)
            args << "--fault" << "die:1:50";
        QVERIFY(sim->start(args));
        Bus bus;
        bus.setLink(std::make_unique<SerialLink>(link));
        // The spy counts every portError, across both the loss of the simulator and the later
        // reopen.
        QSignalSpy errors(&bus, &Bus::portError);
        QVERIFY2(bus.open(), qPrintable(bus.lastError()));
        if (whileWaiting) {
            // The simulator ends during this exchange, which then fails with PortError instead of
            // running out its 20 s limit.
            const Reply r = QCoro::waitFor(bus.exchange({.frame = frame::readHolding(7, 0x50, 8), .await = 21, .limitMs = 20000}));
            QCOMPARE(r.failure, Failure::PortError);
        } else {
            // With the port idle, the open port must notice the far end ending without any
            // exchange in progress.
            sim->process.terminate();
        }
        QVERIFY(waitUntil([&] { return errors.count() > 0; }, 10000));
        // The child may already be gone; otherwise wait for it, so its exit status can be read.
        QVERIFY(sim->process.state() == QProcess::NotRunning || sim->process.waitForFinished(5000));
        QCOMPARE(sim->process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim->process.exitCode(), 0);
        // Runs the event loop for 100 ms on a condition that never holds, giving any further
        // errors time to arrive before the count.
        waitUntil([] { return false; }, 100); // a flood of errors would show here
        QCOMPARE(errors.count(), 1);
        // The port closed itself on the error, so the next exchange fails at once with PortClosed
        // instead of waiting.
        QVERIFY(!bus.isOpen());
        QCOMPARE(QCoro::waitFor(bus.exchange(identityRead(7))).failure, Failure::PortClosed);

        sim = std::make_unique<Qvsim>();
        // The new simulator takes the same link path, so the same SerialLink reaches it once the
        // bus is reopened.
        QVERIFY(sim->start({"--pty", "--link", link, "--module", "7:566079"}));
        QVERIFY2(bus.open(), qPrintable(bus.lastError()));
        QVERIFY(QCoro::waitFor(bus.exchange(identityRead(7))).ok);
        // Reopening and a good exchange add no error to the one already counted.
        QCOMPARE(errors.count(), 1);
    }

    void absentPort()
    {
        SerialLink link(m_dir.filePath(QStringLiteral("no-such-tty")));
        QVERIFY(!link.open());
        // Opening a path that does not exist fails with a message saying so.
        QVERIFY2(link.errorString().contains(QStringLiteral("不存在")), qPrintable(link.errorString()));
        Bus bus;
        bus.setLink(std::make_unique<SerialLink>(m_dir.filePath(QStringLiteral("no-such-tty"))));
        QVERIFY(!bus.open());
        // bus.open hands on the link's error text unchanged.
        QCOMPARE(bus.lastError(), link.errorString());
    }

    // Refused command lines end with code 2 and a reason on stderr, before any device appears.
    void qvsimRefuses_data()
    {
        QTest::addColumn<QStringList>("args");
        // Each row breaks one rule of the command line, from a missing module or device to a
        // listen address given as a name.
        QTest::newRow("no module") << QStringList{"--pty"};
        QTest::newRow("no device") << QStringList{"--module", "1:566079"};
        QTest::newRow("both devices") << QStringList{"--pty", "--device", "/dev/null", "--module", "1:566079"};
        QTest::newRow("bad module") << QStringList{"--pty", "--module", "300:566079"};
        QTest::newRow("bad fault") << QStringList{"--pty", "--module", "1:566079", "--fault", "flood"};
        QTest::newRow("bad latency") << QStringList{"--pty", "--module", "1:566079", "--latency", "soon"};
        QTest::newRow("unknown option") << QStringList{"--pty", "--module", "1:566079", "--baud", "9600"};
        QTest::newRow("pty and tcp") << QStringList{"--pty", "--tcp", "0", "--module", "1:566079"};
        QTest::newRow("bad tcp port") << QStringList{"--tcp", "65536", "--module", "1:566079"};
        QTest::newRow("listen without tcp") << QStringList{"--pty", "--listen", "127.0.0.1", "--module", "1:566079"};
        QTest::newRow("listen on a name") << QStringList{"--tcp", "0", "--listen", "localhost", "--module", "1:566079"};
    }
    void qvsimRefuses()
    {
        QFETCH(QStringList, args);
        QProcess p;
        p.start(qvsimPath(), args);
        QVERIFY(p.waitForFinished(10000));
        // Code 2 with nothing on stdout: a refused command line never prints a device path for a
        // caller to read.
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardOutput().isEmpty());
        QVERIFY(p.readAllStandardError().startsWith("qvsim: "));
    }
};

QV_TEST_GUILESS_MAIN(TestPty)
#include "tst_pty.moc"
