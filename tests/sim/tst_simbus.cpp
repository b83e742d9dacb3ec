/*
 * Exercises the simulated Modbus bus from both ends: feed and feedAt cut raw bytes into whole
 * requests by shape and CRC, while handle runs a whole request against the added modules and
 * returns a Delivery of timed chunks. Each test builds its own SimBus, adds modules owned by the
 * bus and reaches them by address, so no state passes between tests. The tables cover framing with
 * noise and split input, the idle gap that drops a stale partial frame, standard functions and
 * their exception replies, broadcast, the identity block and readdressing, and faults that disturb
 * exactly one reply before later replies return to normal.
 */
#include "bus/crc.h"
#include "bus/frame.h"
#include "sim/simbus.h"
#include "testmain.h"

using namespace qv;
using namespace qv::sim;

// Lets Fault serve as a QTest column type through addColumn and QFETCH.
Q_DECLARE_METATYPE(qv::sim::Fault)

namespace {

QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// Exception reply body for address 7.
QByteArray exception7(int function, int code)
{
    QByteArray b;
    // Address 7, the function with its top bit set, then the code; for function 0x03 and code 3
    // this gives 07 83 03, and withCrc finishes the frame.
    b.append(char(7)).append(char(function | 0x80)).append(char(code));
    return withCrc(b);
}

QByteArray join(const Delivery &d)
{
    // Chunk delays are ignored, so a reply sent in several pieces compares as one byte string.
    QByteArray all;
    for (const Chunk &c : d.chunks)
        all += c.bytes;
    return all;
}

} // namespace

class TestSimBus : public QObject {
    Q_OBJECT
private slots:
    // A byte stream is cut into requests as a module's receiver would: by shape and CRC.
    void framing_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QList<QByteArray>>("frames");
        const QByteArray read = frame::readHolding(7, 0x50, 8);
        const QByteArray write = frame::writeMultiple(7, 0x50, {9, 1, 0});
        const QByteArray coils = frame::writeCoils(7, 200, 24, hex("FF00FF"));
        const QByteArray ce = frame::calibration(7, hex("0A305253"));
        QTest::newRow("whole") << QList<QByteArray>{read} << QList<QByteArray>{read};
        // Feeds the write frame one byte per call; it must come out whole, and only once.
        QTest::newRow("byte by byte") << [&] {
            QList<QByteArray> l;
            for (char c : write)
                l << QByteArray(1, c);
            return l;
        }() << QList<QByteArray>{write};
        QTest::newRow("three in one piece") << QList<QByteArray>{read + write + ce} << QList<QByteArray>{read, write, ce};
        // The coil frame is cut after five bytes and its tail arrives in the same piece as the
        // start of the 0xCE frame, so both frames must be rebuilt across piece boundaries.
        QTest::newRow("0x0F then 0xCE, split mid-frame")
            << QList<QByteArray>{coils.left(5), coils.mid(5) + ce.left(3), ce.mid(3)} << QList<QByteArray>{coils, ce};
        QTest::newRow("noise first") << QList<QByteArray>{hex("FF0055") + read} << QList<QByteArray>{read};
        // Noise that looks like the head of a long 0x10 frame must not swallow the request behind it.
        QTest::newRow("noise like a long 0x10 head") << QList<QByteArray>{hex("0710000000C8F0"), read} << QList<QByteArray>{read};
        // The read frame is eight bytes; flipping one bit of its last CRC byte makes the CRC check
        // fail, and the copy that follows must still be found.
        QTest::newRow("bad CRC, then a good frame")
            << QList<QByteArray>{read.left(7) + char(read[7] ^ 1), read} << QList<QByteArray>{read};
        // Bytes that never complete a frame give nothing.
        QTest::newRow("partial frame only") << QList<QByteArray>{read.left(5)} << QList<QByteArray>{};
    }
    void framing()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QList<QByteArray>, frames);
        SimBus bus;
        QList<QByteArray> got;
        // feed returns the frames completed by each piece, so the results are gathered across all
        // calls.
        for (const QByteArray &p : pieces)
            got += bus.feed(p);
        QCOMPARE(got, frames);
    }

    // A partial frame left by a sender that stopped is dropped when bytes come after the idle gap.
    void idleGap_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<qint64>("pause");
        QTest::addColumn<int>("pending");
        // The pause must exceed the gap: 51 > 50 drops the abandoned eight-byte head and leaves
        // only the four read bytes, while a pause of exactly 50 keeps all 8 + 4 = 12 bytes, as
        // does a gap of 0 however long the pause.
        QTest::newRow("pause longer than the gap") << 50 << qint64(51) << 4;
        QTest::newRow("pause within the gap") << 50 << qint64(50) << 12;
        QTest::newRow("no gap set") << 0 << qint64(100000) << 12;
    }
    void idleGap()
    {
        QFETCH(int, gap);
        QFETCH(qint64, pause);
        QFETCH(int, pending);
        SimBus bus;
        bus.setIdleGap(gap);
        const QByteArray read = frame::readHolding(7, 0x50, 8);
        // A 0x10 head that promises 200 data bytes, abandoned; then the start of a read.
        QVERIFY(bus.feedAt(hex("07100050006400C8"), 1000).isEmpty());
        QVERIFY(bus.feedAt(read.left(4), 1000 + pause).isEmpty());
        QCOMPARE(bus.pendingBytes(), pending);
        // Either way the read is found once whole.
        QCOMPARE(bus.feedAt(read.mid(4), 1000 + pause), QList<QByteArray>{read});
        QCOMPARE(bus.pendingBytes(), 0);
        // dropPartial clears a partial frame at once, with no reference to time.
        bus.feedAt(read.left(3), 2000);
        bus.dropPartial();
        QCOMPARE(bus.pendingBytes(), 0);
    }

    // The standard functions, and the exceptions for what a module refuses.
    void functions_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        // Registers 0x30 and 0x31 come from the setReg calls below, so the reply carries a byte
        // count of 4 and then 1234 ABCD.
        QTest::newRow("read two registers") << frame::readHolding(7, 0x30, 2) << withCrc(hex("0703041234ABCD"));
        // A single-register write is answered with the request itself.
        QTest::newRow("write one register") << frame::writeSingle(7, 0x40, 0x0102) << frame::writeSingle(7, 0x40, 0x0102);
        QTest::newRow("write two registers") << frame::writeMultiple(7, 0x40, {1, 2}) << withCrc(hex("071000400002"));
        QTest::newRow("write coils") << frame::writeCoils(7, 200, 24, hex("FFFFFF")) << withCrc(hex("070F00C80018"));
        // A count of 0 and a count of 126 both draw exception code 3.
        QTest::newRow("read 0 registers") << frame::readHolding(7, 0x30, 0) << exception7(0x03, 3);
        QTest::newRow("read 126 registers") << frame::readHolding(7, 0x30, 126) << exception7(0x03, 3);
        // Two registers starting at 0xFFFF run past the end of the register space, giving code 2.
        QTest::newRow("read past the end") << frame::readHolding(7, 0xFFFF, 2) << exception7(0x03, 2);
        // Two registers need a byte count of 4, but the frame states 3, so it is refused with code
        // 3.
        QTest::newRow("0x10 byte count wrong") << withCrc(hex("07100040000203000100")) << exception7(0x10, 3);
        // Twenty-four coils need three data bytes; the count states two.
        QTest::newRow("0x0F byte count wrong") << withCrc(hex("070F00C8001802FFFF")) << exception7(0x0F, 3);
        QTest::newRow("unknown function 0x04") << withCrc(hex("070400000001")) << exception7(0x04, 1);
        // The configured 0xCE block is sent back exactly as set, with no CRC added.
        QTest::newRow("0xCE, configured block") << frame::calibration(7, hex("0A305253")) << hex("07CE0A3000112233");
        // FE is followed by a two-byte address 0007 and then an ordinary 0x10 request; module 7
        // replies in the plain form.
        QTest::newRow("extended address form") << withCrc(hex("FE0007100082000102000F")) << withCrc(hex("071000820001"));
        // The two-byte address 0107 is above 255 and reaches nobody, so no reply comes.
        QTest::newRow("extended address above 255") << withCrc(hex("FE0107100082000102000F")) << QByteArray();
        QTest::newRow("other address") << frame::readHolding(8, 0x30, 2) << QByteArray();
        QTest::newRow("bad CRC") << frame::readHolding(7, 0x30, 2).left(7) + '\0' << QByteArray();
    }
    void functions()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        SimBus bus;
        Module *m = bus.add(std::make_unique<Module>(7, QStringLiteral("1234")));
        m->setReg(0x30, 0x1234);
        m->setReg(0x31, 0xABCD);
        m->setCalibrationReply(hex("07CE0A3000112233"));
        const Delivery d = bus.handle(request);
        QCOMPARE(join(d), reply);
        // Every request is logged as received, including those that get no reply.
        QCOMPARE(bus.received(), QList<QByteArray>{request});
    }

    void writesReachRegistersAndCoils()
    {
        SimBus bus;
        Module *m = bus.add(std::make_unique<Module>(7, QStringLiteral("1234")));
        bus.handle(frame::writeMultiple(7, 0x40, {0xAAAA, 0x5555}));
        // Ten coils from 200: byte 05 sets coils 200 and 202, and byte 02 sets coil 209; coil 210
        // is outside the written count and stays false.
        bus.handle(frame::writeCoils(7, 200, 10, hex("0502")));
        QCOMPARE(m->reg(0x40), 0xAAAA);
        QCOMPARE(m->reg(0x41), 0x5555);
        QList<bool> coils;
        for (int i = 200; i < 211; ++i)
            coils << m->coil(i);
        QCOMPARE(coils, (QList<bool>{true, false, true, false, false, false, false, false, false, true, false}));
    }

    // Address 250 reaches every module and nobody answers.
    void broadcast()
    {
        SimBus bus;
        Module *a = bus.add(std::make_unique<Module>(1, QStringLiteral("566079")));
        Module *b = bus.add(std::make_unique<Module>(2, QStringLiteral("566079")));
        // Each broadcast request is silent, including the read, yet every module still applies the
        // writes.
        QVERIFY(join(bus.handle(frame::writeMultiple(BroadcastAddress, 0x40, {5, 6}))).isEmpty());
        QVERIFY(join(bus.handle(frame::writeSingle(BroadcastAddress, 0x42, 7))).isEmpty());
        QVERIFY(join(bus.handle(frame::readHolding(BroadcastAddress, 0x40, 2))).isEmpty());
        for (Module *m : {a, b}) {
            QCOMPARE(m->reg(0x40), 5);
            QCOMPARE(m->reg(0x41), 6);
            QCOMPARE(m->reg(0x42), 7);
        }
    }

    // The identity block holds address and model code; a written address moves the module.
    void identity_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<int>("base");
        QTest::newRow("standard block") << "7:566079" << 0x50;
        // An ext suffix moves the identity block from 0x50 to 0xF0.
        QTest::newRow("extended block") << "7:566079:ext" << 0xF0;
        QTest::newRow("four characters") << "7:VLMA" << 0x50;
    }
    void identity()
    {
        QFETCH(QString, spec);
        QFETCH(int, base);
        SimBus bus;
        QString error;
        auto made = moduleFromSpec(spec, &error);
        QVERIFY2(made, qPrintable(error));
        Module *m = bus.add(std::move(made));
        const QString model = spec.section(QLatin1Char(':'), 1, 1);
        // Eight registers give 21 bytes: a 3-byte head, 16 data bytes and a 2-byte CRC.
        const QByteArray id = join(bus.handle(frame::readHolding(7, base, 8)));
        QCOMPARE(id.size(), 21);
        QCOMPARE(be16(id, 3), 7);
        // Data byte 13 is register 5 of the block; registers 5 to 7 hold the model in Latin-1,
        // padded with NUL to six bytes, so VLMA reads as VLMA followed by two NULs.
        QCOMPARE(id.mid(13, 6), model.toLatin1().leftJustified(6, '\0'));
        QCOMPARE(m->model(), model);

        // New address 12 (and baud code 2): the reply still comes from 7, then 12 answers.
        const QByteArray echo = join(bus.handle(frame::writeMultiple(7, base, {12, 2})));
        // The reply is the usual 0x10 echo, sent from address 7, after which the module is filed
        // under 12.
        QCOMPARE(echo, withCrc(frame::writeMultiple(7, base, {12, 2}).left(6)));
        QCOMPARE(bus.module(12), m);
        QCOMPARE(bus.module(7), nullptr);
        QVERIFY(join(bus.handle(frame::readHolding(7, base, 8))).isEmpty());
        QCOMPARE(be16(join(bus.handle(frame::readHolding(12, base, 8))), 3), 12);
    }

    void badModuleSpecs_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::newRow("no model") << "7";
        // 256 does not fit an address byte, a seventh model character does not fit the six-byte
        // field, and big is no known block.
        QTest::newRow("address 256") << "256:566079";
        QTest::newRow("model too long") << "7:5660791";
        QTest::newRow("unknown block") << "7:566079:big";
    }
    void badModuleSpecs()
    {
        QFETCH(QString, spec);
        QString error;
        QVERIFY(!moduleFromSpec(spec, &error));
        QVERIFY(!error.isEmpty());
    }

    // What each fault does to the next reply, and that a counted fault wears off.
    void faults_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QList<int>>("pieceSizes");
        QTest::addColumn<QList<int>>("delays");
        QTest::addColumn<bool>("crcValid");
        QTest::addColumn<bool>("dies");
        QTest::newRow("none") << Fault::None << QList<int>{21} << QList<int>{10} << true << false;
        QTest::newRow("silence") << Fault::Silence << QList<int>{} << QList<int>{} << false << false;
        // Short cuts three bytes from the 21-byte reply, so its CRC fails; Long adds three bytes
        // while its first 21 stay valid.
        QTest::newRow("short") << Fault::Short << QList<int>{18} << QList<int>{10} << false << false;
        QTest::newRow("long") << Fault::Long << QList<int>{24} << QList<int>{10} << true << false;
        QTest::newRow("bad CRC") << Fault::BadCrc << QList<int>{21} << QList<int>{10} << false << false;
        // The second piece waits the fault's 40 ms; Delay adds those 40 ms to the 10 ms latency,
        // giving 50.
        QTest::newRow("split") << Fault::Split << QList<int>{10, 11} << QList<int>{10, 40} << true << false;
        QTest::newRow("delay") << Fault::Delay << QList<int>{21} << QList<int>{50} << true << false;
        QTest::newRow("garbage") << Fault::Garbage << QList<int>{24} << QList<int>{10} << false << false;
        // The five bytes are an exception reply with a valid CRC.
        QTest::newRow("exception") << Fault::Exception << QList<int>{5} << QList<int>{10} << true << false;
        QTest::newRow("trailing") << Fault::Trailing << QList<int>{21, 2} << QList<int>{10, 40} << true << false;
        // Die sends nothing and marks the module to die after 10 + 40 = 50 ms.
        QTest::newRow("die") << Fault::Die << QList<int>{} << QList<int>{} << false << true;
    }
    void faults()
    {
        QFETCH(Fault, fault);
        QFETCH(QList<int>, pieceSizes);
        QFETCH(QList<int>, delays);
        QFETCH(bool, crcValid);
        QFETCH(bool, dies);
        SimBus bus;
        bus.add(std::make_unique<Module>(7, QStringLiteral("566079")));
        bus.setLatency(10);
        // The count of 1 limits the fault to the next reply, and 40 is the extra time in
        // milliseconds used by Split, Delay, Trailing and Die.
        bus.setFault(fault, 1, 40);
        const Delivery d = bus.handle(frame::readHolding(7, 0x50, 8));
        QList<int> sizes, waits;
        for (const Chunk &c : d.chunks) {
            sizes << int(c.bytes.size());
            waits << c.delayMs;
        }
        QCOMPARE(sizes, pieceSizes);
        QCOMPARE(waits, delays);
        QCOMPARE(d.die, dies);
        if (dies)
            QCOMPARE(d.dieAfterMs, 50);
        // For Trailing only the first chunk is the reply; the two later bytes would make a joined
        // reply fail the check.
        const QByteArray reply = fault == Fault::Trailing ? d.chunks.first().bytes : join(d);
        QCOMPARE(qv::crcValid(reply.left(21)), crcValid);
        // The fault was for one reply only.
        const Delivery next = bus.handle(frame::readHolding(7, 0x50, 8));
        QCOMPARE(join(next).size(), 21);
        QVERIFY(qv::crcValid(join(next)));
    }

    void faultNames()
    {
        // Every fault must come back unchanged from its own name.
        for (Fault f : {Fault::None, Fault::Silence, Fault::Short, Fault::Long, Fault::BadCrc, Fault::Split, Fault::Delay,
                        Fault::Garbage, Fault::Exception, Fault::Die, Fault::Trailing})
            QCOMPARE(faultFromName(faultName(f)), std::optional<Fault>(f));
        // The name BadCRC, in different capitals, still gives BadCrc, while an unknown name gives
        // an empty optional.
        QCOMPARE(faultFromName(QStringLiteral("BadCRC")), std::optional<Fault>(Fault::BadCrc));
        QVERIFY(!faultFromName(QStringLiteral("flood")));
    }
};

QV_TEST_GUILESS_MAIN(TestSimBus)
#include "tst_simbus.moc"
