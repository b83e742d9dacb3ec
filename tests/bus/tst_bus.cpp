#include "bus/bus.h"
#include "bus/crc.h"
#include "bus/frame.h"
#include "bus/seriallink.h"
#include "fixture.h"
#include "sim/simlink.h"
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include "testmain.h"
#include <qcoro/qcorotask.h>

using namespace qv;
using namespace qv::test;
using qv::sim::Fault;

Q_DECLARE_METATYPE(qv::Accept)
Q_DECLARE_METATYPE(qv::sim::Fault)

namespace {

Request identity(int address, bool discard = true)
{
    return {.frame = frame::readHolding(address, 0x50, 8), .discard = discard, .await = 21, .limitMs = 2000};
}

// A link whose write takes the given time, as a slow driver would: shows where the deadline is taken.
class SlowLink final : public Link {
public:
    SlowLink(sim::SimBus *bus, int writeMs) : m_inner(bus), m_writeMs(writeMs)
    {
        connect(&m_inner, &Link::readyRead, this, &Link::readyRead);
        connect(&m_inner, &Link::failed, this, &Link::failed);
    }
    bool open() override { return m_inner.open(); }
    void close() override { m_inner.close(); }
    bool isOpen() const override { return m_inner.isOpen(); }
    void write(const QByteArray &bytes) override
    {
        QThread::msleep(m_writeMs);
        m_inner.write(bytes);
    }
    qint64 bytesAvailable() const override { return m_inner.bytesAvailable(); }
    QByteArray readAll() override { return m_inner.readAll(); }
    void discard() override { m_inner.discard(); }
    QString errorString() const override { return m_inner.errorString(); }
    QString description() const override { return m_inner.description(); }

private:
    sim::SimLink m_inner;
    int m_writeMs;
};

// What a TailLink sends after a reply, once the bus has read it.
enum class Follow { Nothing, StrayBytes, TheReplyAgain };

// A link that delivers more bytes on the turn of the loop after the bus has read a reply: bytes
// that come after the reply was read and before the line falls silent.
class TailLink final : public Link {
public:
    explicit TailLink(sim::SimBus *bus) : m_inner(bus)
    {
        connect(&m_inner, &Link::readyRead, this, &Link::readyRead);
        connect(&m_inner, &Link::failed, this, &Link::failed);
    }
    Follow follow = Follow::Nothing;
    bool open() override { return m_inner.open(); }
    void close() override { m_inner.close(); }
    bool isOpen() const override { return m_inner.isOpen(); }
    void write(const QByteArray &bytes) override { m_inner.write(bytes); }
    qint64 bytesAvailable() const override { return m_tail.size() + m_inner.bytesAvailable(); }
    QByteArray readAll() override
    {
        const QByteArray got = std::exchange(m_tail, {}) + m_inner.readAll();
        if (!got.isEmpty() && follow != Follow::Nothing) {
            const QByteArray tail = follow == Follow::StrayBytes ? QByteArray("\x00\xFF", 2) : got;
            follow = Follow::Nothing;
            QTimer::singleShot(0, this, [this, tail] {
                m_tail += tail;
                emit readyRead();
            });
        }
        return got;
    }
    void discard() override
    {
        m_tail.clear();
        m_inner.discard();
    }
    QString errorString() const override { return m_inner.errorString(); }
    QString description() const override { return m_inner.description(); }

private:
    sim::SimLink m_inner;
    QByteArray m_tail;
};

} // namespace

Q_DECLARE_METATYPE(Follow)

class TestBus : public QObject {
    Q_OBJECT
private slots:
    // Every length rule and fault, end to end over the simulated link.
    void exchange_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("faultDelay"); // simulated ms (scaled like the limits)
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("await");
        QTest::addColumn<Accept>("accept");
        QTest::addColumn<bool>("yield");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<int>("size");

        const QByteArray id7 = frame::readHolding(7, 0x50, 8);
        const QByteArray write7 = frame::writeSingle(7, 0x0030, 0x1234);
        const QByteArray regs10 = frame::writeMultiple(7, 0x0030, {1, 2});
        QTest::newRow("identity read") << Fault::None << 0 << id7 << 21 << Accept::Exactly << false << Failure::None << 21;
        QTest::newRow("scan read, yield first") << Fault::None << 0 << id7 << 21 << Accept::Exactly << true << Failure::None << 21;
        QTest::newRow("silent address") << Fault::None << 0 << frame::readHolding(9, 0x50, 8) << 21 << Accept::Exactly << false << Failure::NoReply << 0;
        QTest::newRow("module silent") << Fault::Silence << 0 << id7 << 21 << Accept::Exactly << false << Failure::NoReply << 0;
        QTest::newRow("short reply") << Fault::Short << 0 << id7 << 21 << Accept::Exactly << false << Failure::Short << 18;
        QTest::newRow("long reply, exact rule") << Fault::Long << 0 << id7 << 21 << Accept::Exactly << false << Failure::Long << 24;
        QTest::newRow("long reply, at-least rule") << Fault::Long << 0 << id7 << 21 << Accept::AtLeast << false << Failure::None << 24;
        QTest::newRow("bad CRC, right length") << Fault::BadCrc << 0 << id7 << 21 << Accept::Exactly << false << Failure::Corrupt << 21;
        // A module that answers twice: two replies are no longer reply, whatever the rule.
        QTest::newRow("the reply twice, at-least rule") << Fault::Twice << 0 << id7 << 21 << Accept::AtLeast << false << Failure::Long << 42;
        QTest::newRow("the reply twice, exact rule") << Fault::Twice << 0 << id7 << 21 << Accept::Exactly << true << Failure::Long << 42;
        QTest::newRow("reply in two pieces") << Fault::Split << 50 << id7 << 21 << Accept::Exactly << false << Failure::None << 21;
        // With a turn of the loop before the read, bytes are counted as they come (inside the
        // link's signal): the count, the extra bytes and an exception still come out the same.
        QTest::newRow("two pieces, yield first") << Fault::Split << 50 << id7 << 21 << Accept::Exactly << true << Failure::None << 21;
        QTest::newRow("long reply, yield first") << Fault::Long << 0 << id7 << 21 << Accept::Exactly << true << Failure::Long << 24;
        QTest::newRow("noise first, yield first") << Fault::Garbage << 0 << id7 << 21 << Accept::AtLeast << true << Failure::Corrupt << 24;
        QTest::newRow("exception, yield first") << Fault::Exception << 0 << id7 << 21 << Accept::Exactly << true << Failure::Exception << 5;
        QTest::newRow("late past the limit, yield first") << Fault::Delay << 5000 << id7 << 21 << Accept::Exactly << true << Failure::NoReply << 0;
        QTest::newRow("late within the limit") << Fault::Delay << 50 << id7 << 21 << Accept::Exactly << false << Failure::None << 21;
        QTest::newRow("late past the limit") << Fault::Delay << 5000 << id7 << 21 << Accept::Exactly << false << Failure::NoReply << 0;
        QTest::newRow("noise first, exact rule") << Fault::Garbage << 0 << id7 << 21 << Accept::Exactly << false << Failure::Corrupt << 24;
        QTest::newRow("noise first, at-least rule") << Fault::Garbage << 0 << id7 << 21 << Accept::AtLeast << false << Failure::Corrupt << 24;
        QTest::newRow("exception") << Fault::Exception << 0 << id7 << 21 << Accept::Exactly << false << Failure::Exception << 5;
        QTest::newRow("refused: too many registers") << Fault::None << 0 << frame::readHolding(7, 0, 126) << 257 << Accept::Exactly << false << Failure::Exception << 5;
        QTest::newRow("0x06 echo") << Fault::None << 0 << write7 << 8 << Accept::AtLeast << false << Failure::None << 8;
        // A caller awaiting 6 bytes of an 8-byte echo still gets the whole, checked echo.
        QTest::newRow("0x10 echo awaited as 6") << Fault::None << 0 << regs10 << 6 << Accept::AtLeast << false << Failure::None << 8;
        QTest::newRow("0x10 echo cut short") << Fault::Short << 0 << regs10 << 6 << Accept::AtLeast << false << Failure::Short << 5;
        QTest::newRow("0x06 echo, bad CRC") << Fault::BadCrc << 0 << write7 << 8 << Accept::AtLeast << false << Failure::Corrupt << 8;
        QTest::newRow("0x0F echo") << Fault::None << 0 << frame::writeCoils(7, 200, 24, QByteArray::fromHex("FFFFFF")) << 8 << Accept::AtLeast << false << Failure::None << 8;
        // 0xCE replies are the module's own raw blocks: judged by length only.
        QTest::newRow("0xCE block") << Fault::None << 0 << frame::calibration(7, "\x0A\x30\x52\x53") << 6 << Accept::Exactly << false << Failure::None << 6;
        QTest::newRow("0xCE, bad CRC is not looked at") << Fault::BadCrc << 0 << frame::calibration(7, "\x0A\x30\x52\x53") << 6 << Accept::Exactly << false << Failure::None << 6;
        QTest::newRow("0xCE, anything will do") << Fault::Split << 50 << frame::calibration(7, "\x0A\x30\x52\x53") << 0 << Accept::NotEmpty << false << Failure::None << 3;
        QTest::newRow("0xCE, nothing came") << Fault::Silence << 0 << frame::calibration(7, "\x0A\x30\x52\x53") << 0 << Accept::NotEmpty << false << Failure::NoReply << 0;
    }
    void exchange()
    {
        QFETCH(Fault, fault);
        QFETCH(int, faultDelay);
        QFETCH(QByteArray, frame);
        QFETCH(int, await);
        QFETCH(Accept, accept);
        QFETCH(bool, yield);
        QFETCH(Failure, failure);
        QFETCH(int, size);

        SimFixture f;
        f.add(7, "566079")->setCalibrationReply(QByteArray::fromHex("07CE0A30AABB"));
        f.sim.setFault(fault, 1, faultDelay);
        QVERIFY(f.bus.open());
        const Reply r = QCoro::waitFor(f.bus.exchange(
            {.frame = frame, .await = await, .limitMs = 1000, .accept = accept, .yieldBeforeRead = yield}));
        QCOMPARE(r.failure, failure);
        QCOMPARE(r.ok, failure == Failure::None);
        QCOMPARE(r.size(), size);
        QVERIFY(!r.describe().isEmpty());
        if (failure == Failure::None && frame::isStandard(frame[1]))
            QVERIFY(crcValid(QByteArrayView(r.bytes).first(frame::replyLength(frame))));
        if (failure == Failure::Exception)
            QVERIFY(r.exceptionCode == 4 || r.exceptionCode == 3);
    }

    // The frame checks on their own, on bytes as they might come off a wire. `followed`: more bytes
    // came after the reply had been read. `sound`: a store that keeps longer replies may keep it.
    void judging_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("followed");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<int>("exceptionCode");
        QTest::addColumn<bool>("sound");
        const QByteArray good = withCrc(QByteArray::fromHex("0103040001000A"));
        const QByteArray badCrc = good.left(7) + good.right(1) + good.mid(7, 1);
        const QByteArray more = QByteArray::fromHex("000000");
        QTest::newRow("sound") << good << false << Failure::None << 0 << true;
        QTest::newRow("other address") << withCrc(QByteArray::fromHex("0203040001000A")) << false << Failure::Corrupt << 0 << false;
        QTest::newRow("other function") << withCrc(QByteArray::fromHex("0104040001000A")) << false << Failure::Corrupt << 0 << false;
        QTest::newRow("byte count lies") << withCrc(QByteArray::fromHex("0103060001000A")) << false << Failure::Corrupt << 0 << false;
        QTest::newRow("CRC bytes swapped") << badCrc << false << Failure::Corrupt << 0 << false;
        QTest::newRow("exception 2") << withCrc(QByteArray::fromHex("018302")) << false << Failure::Exception << 2 << false;
        QTest::newRow("exception with bad CRC") << QByteArray::fromHex("0183020000") << false << Failure::Short << 0 << false;
        QTest::newRow("one byte short") << good.left(8) << false << Failure::Short << 0 << false;
        QTest::newRow("nothing") << QByteArray() << false << Failure::NoReply << 0 << false;
        // Too long, but the frame is checked over its expected length all the same.
        QTest::newRow("three bytes more") << good + more << false << Failure::Long << 0 << true;
        QTest::newRow("bad CRC, three bytes more") << badCrc + more << false << Failure::Corrupt << 0 << false;
        QTest::newRow("other address, three bytes more") << withCrc(QByteArray::fromHex("0203040001000A")) + more << false
                                                         << Failure::Corrupt << 0 << false;
        QTest::newRow("the reply twice") << good + good << false << Failure::Long << 0 << false;
        QTest::newRow("a reply, then an exception") << good + withCrc(QByteArray::fromHex("018302")) << false << Failure::Long << 0 << false;
        QTest::newRow("more bytes after the read") << good + more << true << Failure::Long << 0 << false;
    }
    void judging()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, followed);
        QFETCH(Failure, failure);
        QFETCH(int, exceptionCode);
        QFETCH(bool, sound);
        const Request req{.frame = frame::readHolding(1, 0x50, 2), .await = 9};
        const Reply r = judge(req, bytes, followed);
        QCOMPARE(r.failure, failure);
        QCOMPARE(r.ok, failure == Failure::None);
        QCOMPARE(r.exceptionCode, exceptionCode);
        QCOMPARE(r.sound, sound);
        QCOMPARE(r.bytes, bytes);
    }

    // The wait ends at the awaited count; bytes that come later wait for the next read or discard.
    void lateBytesStay_data()
    {
        QTest::addColumn<bool>("discard");
        QTest::addColumn<Failure>("next");
        QTest::newRow("next exchange discards") << true << Failure::None;
        QTest::newRow("next exchange does not") << false << Failure::Corrupt; // stray bytes, then the reply
    }
    void lateBytesStay()
    {
        QFETCH(bool, discard);
        QFETCH(Failure, next);
        SimFixture f;
        f.add(7, "566079");
        // The late bytes come well after the reply's silence (3 s, scaled as the fixture scales
        // every wait): a busy machine that runs the loop late must not count them in the reply.
        f.sim.setFault(Fault::Trailing, 1, 3000);
        QVERIFY(f.bus.open());
        const Reply first = QCoro::waitFor(f.bus.exchange(identity(7)));
        QVERIFY(first.ok);
        QCOMPARE(first.size(), 21);
        QVERIFY(waitUntil([&] { return f.bus.link()->bytesAvailable() == 2; }));
        const Reply second = QCoro::waitFor(f.bus.exchange(identity(7, discard)));
        QCOMPARE(second.failure, next);
        QCOMPARE(second.size(), discard ? 21 : 23);
    }

    // Bytes that follow a reply before the line falls silent fail it, and are read with it: the
    // next request, even one that discards nothing first, gets its own reply.
    void followedAtOnce_data()
    {
        QTest::addColumn<Follow>("follow");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<int>("size");
        QTest::newRow("nothing follows") << Follow::Nothing << Failure::None << 21;
        QTest::newRow("stray bytes follow") << Follow::StrayBytes << Failure::Long << 23;
        QTest::newRow("the reply again") << Follow::TheReplyAgain << Failure::Long << 42;
    }
    void followedAtOnce()
    {
        QFETCH(Follow, follow);
        QFETCH(Failure, failure);
        QFETCH(int, size);
        sim::SimBus sim;
        auto *m = sim.add(sim::makeModule(7, "566079"));
        Bus bus;
        bus.setTimeScale(0.01); // the silence is one turn of the loop
        auto link = std::make_unique<TailLink>(&sim);
        link->follow = follow;
        bus.setLink(std::move(link));
        QVERIFY(bus.open());
        const Reply first = QCoro::waitFor(bus.exchange(identity(7, false)));
        QCOMPARE(first.failure, failure);
        QCOMPARE(first.size(), size);
        QCOMPARE(first.sound, failure == Failure::None);
        m->setReg(0x57, 0x1234);
        const Reply next = QCoro::waitFor(bus.exchange(identity(7, false)));
        QVERIFY(next.ok);
        QCOMPARE(next.size(), 21);
        QCOMPARE(be16(next.bytes, 3 + 2 * 7), 0x1234);
    }

    // The silence after a reply: 3.5 characters at the serial line's speed (1.75 ms above 19200
    // baud), 9600,n,8,1's where a link has none of its own, on the bus's time scale.
    void silence_data()
    {
        QTest::addColumn<QString>("settings"); // empty: the in-process simulator
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("ms");
        QTest::newRow("9600,n,8,1") << "9600,n,8,1" << 1.0 << 4;
        QTest::newRow("4800,e,8,1") << "4800,e,8,1" << 1.0 << 9;
        QTest::newRow("19200,n,8,1") << "19200,n,8,1" << 1.0 << 2;
        QTest::newRow("115200,n,8,1") << "115200,n,8,1" << 1.0 << 2;
        QTest::newRow("simulator") << "" << 1.0 << 4;
        QTest::newRow("simulator at the tests' time scale") << "" << 0.01 << 0;
    }
    void silence()
    {
        QFETCH(QString, settings);
        QFETCH(double, scale);
        QFETCH(int, ms);
        sim::SimBus sim;
        Bus bus;
        bus.setTimeScale(scale);
        if (settings.isEmpty()) {
            bus.setLink(std::make_unique<sim::SimLink>(&sim));
        } else {
            auto serial = std::make_unique<SerialLink>(QStringLiteral("/dev/null"));
            QVERIFY(serial->apply(*LineSettings::parse(settings)));
            bus.setLink(std::move(serial));
        }
        QCOMPARE(bus.silenceMs(), ms);
    }

    // The time limit runs on the bus's time scale, and the loop keeps running while it waits.
    void timeLimit_data()
    {
        QTest::addColumn<int>("limitMs");
        QTest::newRow("0.3 s") << 300;
        QTest::newRow("3 s") << 3000;
    }
    void timeLimit()
    {
        QFETCH(int, limitMs);
        SimFixture f;
        QVERIFY(f.bus.open());
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(0);
        QElapsedTimer clock;
        clock.start();
        const Reply r = QCoro::waitFor(f.bus.exchange({.frame = frame::readHolding(9, 0x50, 8), .await = 21, .limitMs = limitMs}));
        const qint64 took = clock.elapsed();
        QCOMPARE(r.failure, Failure::NoReply);
        QVERIFY2(took >= f.bus.scaled(limitMs), qPrintable(QString::number(took)));
        QVERIFY(ticks > 0);
    }

    // The loop was busy past the limit: a reply that came in time still counts.
    void replyOnHandAtTheLimit()
    {
        SimFixture f;
        f.add(7, "566079");
        QVERIFY(f.bus.open());
        std::optional<Reply> reply;
        QCoro::connect(f.bus.exchange({.frame = frame::readHolding(7, 0x50, 8), .await = 21, .limitMs = 300}), this,
                       [&](const Reply &r) { reply = r; });
        QThread::msleep(f.bus.scaled(300) * 10); // the window is busy well past the limit
        QVERIFY(waitUntil([&] { return reply.has_value(); }));
        QVERIFY(reply->ok);
    }

    // An exception reply ends the wait at once, not at the limit.
    void exceptionEndsWait()
    {
        SimFixture f;
        f.add(7, "566079");
        f.sim.setFault(Fault::Exception, 1);
        QVERIFY(f.bus.open());
        QElapsedTimer clock;
        clock.start();
        const Reply r = QCoro::waitFor(f.bus.exchange({.frame = frame::readHolding(7, 0x50, 8), .await = 21, .limitMs = 100000}));
        QCOMPARE(r.failure, Failure::Exception);
        QVERIFY(clock.elapsed() < f.bus.scaled(100000));
    }

    // Deadline before the write: a slow write eats into the limit; after: it does not.
    void deadline_data()
    {
        QTest::addColumn<bool>("afterWrite");
        QTest::addColumn<Failure>("failure");
        QTest::newRow("taken before the write") << false << Failure::NoReply;
        QTest::newRow("taken after the write") << true << Failure::None;
    }
    void deadline()
    {
        QFETCH(bool, afterWrite);
        QFETCH(Failure, failure);
        sim::SimBus sim;
        sim.add(sim::makeModule(7, "566079"));
        sim.setLatency(300); // the reply comes 300 ms after the request is on the line
        Bus bus;
        bus.setLink(std::make_unique<SlowLink>(&sim, 200));
        QVERIFY(bus.open());
        // Limit 400 ms: before the write the deadline falls at 400, the reply at 200 + 300.
        const Reply r = QCoro::waitFor(bus.exchange(
            {.frame = frame::readHolding(7, 0x50, 8), .await = 21, .limitMs = 400, .deadlineAfterWrite = afterWrite}));
        QCOMPARE(r.failure, failure);
        waitUntil([&] { return false; }, 200); // let the late reply land before the bus goes
    }

    // Exchanges never overlap: the second is written only after the first has its reply,
    // in the order they were started, and replies never mix.
    void serialized()
    {
        SimFixture f;
        f.add(7, "566079");
        f.add(8, "566079");
        f.sim.setFault(Fault::Split, 2, 300);
        QVERIFY(f.bus.open());
        QList<int> order; // +address when written to the bus, -address when its exchange ended
        connect(&f.sim, &sim::SimBus::frameReceived, this, [&](const QByteArray &fr) { order << int(fr[0]); });
        QList<Reply> replies(3);
        int done = 0;
        const int addresses[] = {7, 8, 7};
        for (int i = 0; i < 3; ++i)
            QCoro::connect(f.bus.exchange(identity(addresses[i], false)), this, [&, i](const Reply &r) {
                replies[i] = r;
                order << -addresses[i];
                ++done;
            });
        QVERIFY(f.bus.busy());
        QVERIFY(waitUntil([&] { return done == 3; }));
        QCOMPARE(order, (QList<int>{7, -7, 8, -8, 7, -7}));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(replies[i].ok);
            QCOMPARE(int(replies[i].bytes[0]), addresses[i]);
        }
        QVERIFY(!f.bus.busy());
    }

    // A broadcast writes, pauses, reads nothing; every module acts on it; the bus stays taken.
    void broadcast()
    {
        SimFixture f;
        auto *a = f.add(7, "566079");
        auto *b = f.add(8, "566079");
        QVERIFY(f.bus.open());
        bool broadcastDone = false;
        QList<bool> doneWhenWritten;
        connect(&f.sim, &sim::SimBus::frameReceived, this, [&](const QByteArray &) { doneWhenWritten << broadcastDone; });
        QElapsedTimer clock;
        clock.start();
        QCoro::connect(f.bus.exchange({.frame = frame::writeSingle(BroadcastAddress, 0x0030, 0x4321), .broadcast = true}), this,
                       [&](const Reply &r) {
                           QVERIFY(r.ok);
                           QVERIFY(r.bytes.isEmpty());
                           QVERIFY(clock.elapsed() >= f.bus.scaled(100));
                           broadcastDone = true;
                       });
        const Reply after = QCoro::waitFor(f.bus.exchange(identity(7)));
        QVERIFY(after.ok);
        QCOMPARE(doneWhenWritten, (QList<bool>{false, true}));
        QCOMPARE(a->reg(0x0030), 0x4321);
        QCOMPARE(b->reg(0x0030), 0x4321);
    }

    // Frame and options apart: the form that is safe inside a coroutine with g++ 12.
    void optionsInsideACoroutine()
    {
        SimFixture f;
        f.add(7, "566079");
        QVERIFY(f.bus.open());
        auto poll = [&]() -> QCoro::Task<QList<int>> {
            QList<int> addresses;
            for (int i = 0; i < 20; ++i) {
                const Reply r = co_await f.bus.exchange(frame::readHolding(7, 0x50, 8), {.discard = false, .await = 21});
                addresses << (r.ok ? be16(r.bytes, 3) : -1);
            }
            co_return addresses;
        };
        QCOMPARE(QCoro::waitFor(poll()), QList<int>(20, 7));
        QCOMPARE(f.sim.received().size(), 20);
    }

    void closedPortFailsAtOnce()
    {
        SimFixture f;
        f.add(7, "566079");
        const Reply r = QCoro::waitFor(f.bus.exchange(identity(7)));
        QCOMPARE(r.failure, Failure::PortClosed);
        QVERIFY(f.sim.received().isEmpty());
    }

    // The line dies while an exchange waits: it ends, the port is closed, one error is
    // reported, later exchanges fail at once, and the port opens again.
    void linkDies_data()
    {
        QTest::addColumn<bool>("yield");
        QTest::newRow("read at once") << false;
        QTest::newRow("one more turn before the read") << true;
    }
    void linkDies()
    {
        QFETCH(bool, yield);
        SimFixture f;
        f.add(7, "566079");
        QVERIFY(f.bus.open());
        QSignalSpy errors(&f.bus, &Bus::portError);
        f.sim.setFault(Fault::Die, 1, 50);
        const Reply r = QCoro::waitFor(f.bus.exchange(
            {.frame = frame::readHolding(7, 0x50, 8), .await = 21, .limitMs = 100000, .yieldBeforeRead = yield}));
        QCOMPARE(r.failure, Failure::PortError);
        QCOMPARE(errors.count(), 1);
        QVERIFY(!f.bus.isOpen());
        QVERIFY(!f.bus.lastError().isEmpty());
        QCOMPARE(QCoro::waitFor(f.bus.exchange(identity(7))).failure, Failure::PortClosed);
        QVERIFY(f.bus.open());
        QVERIFY(QCoro::waitFor(f.bus.exchange(identity(7))).ok);
        QCOMPARE(errors.count(), 1);
    }

    // Closing the port or replacing the link ends a waiting exchange and the ones queued behind it.
    void closeWhileWaiting_data()
    {
        QTest::addColumn<bool>("replaceLink");
        QTest::newRow("port closed") << false;
        QTest::newRow("link replaced") << true;
    }
    void closeWhileWaiting()
    {
        QFETCH(bool, replaceLink);
        SimFixture f;
        QVERIFY(f.bus.open());
        QList<Failure> failures;
        for (int i = 0; i < 2; ++i)
            QCoro::connect(f.bus.exchange({.frame = frame::readHolding(9, 0x50, 8), .await = 21, .limitMs = 100000}), this,
                           [&](const Reply &r) { failures << r.failure; });
        QTimer::singleShot(5, this, [&] {
            if (replaceLink)
                f.bus.setLink(std::make_unique<sim::SimLink>(&f.sim));
            else
                f.bus.close();
        });
        QVERIFY(waitUntil([&] { return failures.size() == 2; }));
        QCOMPARE(failures, (QList<Failure>{Failure::PortClosed, Failure::PortClosed}));
        QVERIFY(!f.bus.busy());
    }
};

QV_TEST_GUILESS_MAIN(TestBus)
#include "tst_bus.moc"
