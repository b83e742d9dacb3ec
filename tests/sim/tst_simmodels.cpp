// The simulated module kinds: every model code the dispatch opens a built panel for is simulated
// by a kind that the same panel tests; the AC kinds' readings and 0xCE reply lengths; and the
// behaviours later kinds are composed of, on a meter kind made up here.
#include "app/dispatch.h"
#include "bus/crc.h"
#include "bus/frame.h"
#include "panels/registry.h"
#include "sim/models.h"
#include "sim/simbus.h"
#include "testmain.h"

using namespace qv;
using namespace qv::sim;

namespace {

QByteArray fromHex(const char *h) { return QByteArray::fromHex(h); }

QByteArray reply(SimBus &bus, const QByteArray &request)
{
    QByteArray all;
    for (const Chunk &c : bus.handle(request).chunks)
        all += c.bytes;
    return all;
}

// Register values a read through the bus returns.
QList<int> readRegs(SimBus &bus, int start, int count)
{
    const QByteArray r = reply(bus, frame::readHolding(7, static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(count)));
    QList<int> l;
    if (r.size() != 5 + 2 * count)
        return l;
    for (int i = 0; i < count; ++i)
        l << be16(r, 3 + 2 * i);
    return l;
}

// A single-phase meter with two channels, three relays and two alarms.
const Kind &meter()
{
    static const Kind k{
        .name = "Meter",
        .panel = "frmMeter",
        .models = {"T00001"},
        .live = {{.first = 0, .count = 2, .base = 5000, .wobble = 3}},
        .energy = {{.first = 0x0010,
                    .channels = 2,
                    .perSecond = 1000,
                    .clearedBy = {{0x00E0, 0x0000}},
                    .clearedByOp = CeOperation{0x3A, 0x45}}},
        .relays = Relays{.count = 3, .firstCoil = 0x00C8, .firstControl = 0x0148, .closedValue = 0xFF00, .status = 0x004A},
        .ranges = {{0x0053, Quantity::Voltage}, {0x0054, Quantity::Current}},
        .settings = {{.first = 0x012A, .values = {1, 10}}},
        .alarms = Alarms{.channels = 2, .input = 0, .lower = 0x0133, .upper = 0x013A, .function = 0x0141, .status = 0x0150},
    };
    return k;
}

Module *addMeter(SimBus &bus, Block block = Block::Standard)
{
    Module *m = bus.add(std::make_unique<KindModule>(7, QStringLiteral("T00001"), block, meter()));
    m->setLive(false);
    return m;
}

} // namespace

class TestSimModels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllPanels(); }

    // A model code the dispatch opens a built panel for makes a module of a kind that this
    // same panel tests. Where two rows name a code the first row wins, in the simulator too.
    void dispatchedCodes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("panel");
        for (const auto &[models, rowPanel] : dispatchRows()) {
            if (!panelAvailable(rowPanel))
                continue;
            for (const QString &model : models)
                QTest::newRow(qPrintable(model + QLatin1Char(' ') + rowPanel)) << model << panelForModel(model);
        }
    }
    void dispatchedCodes()
    {
        QFETCH(QString, model);
        QFETCH(QString, panel);
        QCOMPARE(makeModule(1, model)->panel(), panel);
        QCOMPARE(panelFor(model), panel);
    }

    // The other way round: every code a kind answers for is dispatched to that kind's built panel.
    void knownCodesAreDispatched()
    {
        QVERIFY(!knownModels().isEmpty());
        for (const QString &model : knownModels()) {
            QCOMPARE(panelForModel(model), panelFor(model));
            QVERIFY2(panelAvailable(panelFor(model)), qPrintable(model));
        }
        QCOMPARE(panelFor(QStringLiteral("000000")), QString());
        QCOMPARE(makeModule(1, QStringLiteral("000000"))->panel(), QString());
    }

    // Reply block of each 0xCE operation: its length by kind, the request echoed at its head.
    void calibrationReplies_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("operation");
        QTest::addColumn<int>("length");
        const struct {
            const char *model, *op;
            int length;
        } rows[] = {
            {"566079", "0A305253", 16}, {"566079", "0A315253", 22}, {"566079", "0A325253", 6}, {"566079", "1A315253", 16},
            {"566079", "1A6C5253", 6},  {"566079", "1A7B5253", 6},  {"566079", "2A181818", 6}, {"566079", "1A31", 6},
            {"569519", "0A305253", 42}, {"569519", "0A315253", 6},  {"569519", "1A325253", 21}, {"569519", "1A335253", 21},
            {"569519", "1A371853", 8},  {"569519", "1A015253", 5},  {"569519", "1A185253", 5}, {"569519", "1A195253", 6},
            {"569519", "1A005253", 6},  {"56905A", "1A305253", 30}, {"56905A", "1A315253", 72}, {"56905A", "1A105253", 4},
            {"56905A", "0A305253", 6},  {"567519", "0A305253", 38}, {"567519", "0A315253", 38}, {"567519", "1A325253", 38},
            {"567519", "1A335253", 38}, {"567519", "1A371853", 8},  {"567519", "1A0C5253", 5}, {"56751H", "1A305253", 30},
            {"56751H", "1A315253", 96}, {"56751H", "1A325253", 48}, {"56751H", "1A335253", 48}, {"56751H", "1A185253", 5},
            {"56751H", "0A305253", 6},  {"566159", "0A305253", 6},
        };
        for (const auto &r : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(r.model), QLatin1String(r.op))))
                << QString::fromLatin1(r.model) << fromHex(r.op) << r.length;
    }
    void calibrationReplies()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, operation);
        QFETCH(int, length);
        SimBus bus;
        Module *m = bus.add(makeModule(7, model));
        const QByteArray request = frame::calibration(7, operation);
        const QByteArray block = reply(bus, request);
        QCOMPARE(block.size(), length);
        const QByteArray body = request.left(request.size() - 2);
        QCOMPARE(block.left(body.size()), body.left(length));
        QCOMPARE(m->calibrationLog(), QList<QByteArray>{body});
    }

    // A block the tester set is the reply to every operation, even one that looks like the
    // module's own six-byte echo.
    void calibrationReplyOfTheTester()
    {
        SimBus bus;
        Module *m = bus.add(makeModule(7, QStringLiteral("566079")));
        const QByteArray echo = fromHex("07CE0A305253");
        m->setCalibrationReply(echo);
        QCOMPARE(reply(bus, frame::calibration(7, fromHex("0A305253"))), echo);
        m->setCalibrationReply(fromHex("07CE1A"));
        QCOMPARE(reply(bus, frame::calibration(7, fromHex("1A315253"))), fromHex("07CE1A"));
        QCOMPARE(m->calibrationLog().size(), 2);
    }

    // The AC readings: a frozen module keeps the values it starts with; a live one shows the
    // plan's values of the moment.
    void acReadings_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("reg");
        QTest::addColumn<int>("frozen");
        QTest::addColumn<int>("live");
        const struct {
            const char *model;
            int reg, frozen, live;
        } rows[] = {
            {"566079", 0x00, 8800, 8803},  {"566079", 0x02, 8803, 8799},  {"566079", 0x03, 5001, 4997},  {"566079", 0x05, 4997, 4999},
            {"566079", 0x06, 4997, 5000},  {"566079", 0x07, 0, 0},        {"569519", 0x00, 5000, 5003},  {"569519", 0x0D, 6298, 6302},
            {"569519", 0x0E, 4997, 5000},  {"569519", 0x14, 4998, 4997},  {"569519", 0x24, 1998, 2002},  {"569519", 0x25, 63526, 63523},
            {"569519", 0x30, 2118, 2117},  {"569519", 0x31, 0, 0},        {"56905A", 0x0F, 6752, 6752},  {"56905A", 0x10, 0, 0},
            {"56905A", 0x17, 0, 0},        {"56905A", 0x18, 4997, 5000},  {"56905A", 0x1A, 5000, 5003},  {"56905A", 0x1B, 0, 0},
            {"56905A", 0x023C, 151, 147},  {"56905A", 0x0253, 262, 265},  {"567519", 0x00, 7000, 7003},  {"567519", 0x17, 7463, 7459},
            {"567519", 0x18, 0, 0},        {"56751H", 0x17, 7463, 7459},  {"56751H", 0x18, 4997, 5000},  {"56751H", 0x1B, 5003, 5002},
            {"56751H", 0x1C, 1, 1},        {"56751H", 0x1F, 1, 1},        {"56751H", 0x023C, 151, 147},  {"56751H", 0x0253, 262, 265},
        };
        for (const auto &r : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1 0x%2").arg(QLatin1String(r.model)).arg(r.reg, 4, 16, QLatin1Char('0'))))
                << QString::fromLatin1(r.model) << r.reg << r.frozen << r.live;
    }
    void acReadings()
    {
        QFETCH(QString, model);
        QFETCH(int, reg);
        QFETCH(int, frozen);
        QFETCH(int, live);
        auto still = makeModule(7, model);
        still->setLive(false);
        still->refresh(98765);
        QCOMPARE(int(still->reg(reg)), frozen);
        auto moving = makeModule(7, model);
        QVERIFY(moving->live());
        moving->refresh(98765);
        QCOMPARE(int(moving->reg(reg)), live);
        QCOMPARE(moving->reg(0x53), 250);
        QCOMPARE(moving->reg(0x54), 5);
    }

    // Energy counts up while live, in 32 bits across the register pair; a frozen meter does not
    // count and does not jump when it comes alive again.
    void energyCounts()
    {
        SimBus bus;
        Module *m = addMeter(bus);
        m->setLive(true);
        m->setReg(0x0012, 0x0000);
        m->setReg(0x0013, 0xFFFF);
        m->refresh(1000);
        m->refresh(3500);
        QCOMPARE(m->reg(0x0010), 0);
        QCOMPARE(m->reg(0x0011), 2500);
        QCOMPARE(m->reg(0x0012), 1);
        QCOMPARE(m->reg(0x0013), 2499);
        m->setLive(false);
        m->refresh(10000);
        QCOMPARE(m->reg(0x0011), 2500);
        m->setLive(true);
        m->refresh(10000);
        m->refresh(10400);
        QCOMPARE(m->reg(0x0011), 2900);
    }

    // What clears the counters and what does not; after a clear, counting starts again at the next read.
    void energyCleared_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("0x06 writes 0 to 0x00E0") << frame::writeSingle(7, 0x00E0, 0) << true;
        QTest::newRow("0x06 writes 1 to 0x00E0") << frame::writeSingle(7, 0x00E0, 1) << false;
        QTest::newRow("0x10 across 0x00E0") << frame::writeMultiple(7, 0x00DF, {5, 0, 5}) << true;
        QTest::newRow("0x10 next to 0x00E0") << frame::writeMultiple(7, 0x00E1, {0, 0}) << false;
        QTest::newRow("broadcast 0 to 0x00E0") << frame::writeSingle(BroadcastAddress, 0x00E0, 0) << true;
        QTest::newRow("0xCE 3A 45") << frame::calibration(7, fromHex("3A455253")) << true;
        QTest::newRow("0xCE 3A 46") << frame::calibration(7, fromHex("3A465253")) << false;
        QTest::newRow("0xCE 3A") << frame::calibration(7, fromHex("3A")) << false;
    }
    void energyCleared()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, cleared);
        SimBus bus;
        Module *m = addMeter(bus);
        m->setLive(true);
        m->refresh(0);
        m->refresh(2000);
        QCOMPARE(m->reg(0x0011), 2000);
        bus.handle(request);
        for (int r : {0x0011, 0x0013})
            QCOMPARE(int(m->reg(r)), cleared ? 0 : 2000);
        m->refresh(5000);
        QCOMPARE(int(m->reg(0x0011)), cleared ? 0 : 5000);
        m->refresh(5500);
        QCOMPARE(int(m->reg(0x0011)), cleared ? 500 : 5500);
    }

    // Relays follow their control registers (the value written reads back) and their coils;
    // the status register shows relay n in bit n - 1.
    void relays_data()
    {
        QTest::addColumn<QList<QByteArray>>("requests");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("controls");
        QTest::addColumn<QList<bool>>("coils");
        QTest::newRow("relay 2 closed by its register")
            << QList<QByteArray>{frame::writeSingle(7, 0x0149, 0xFF00)} << 0b010 << QList<int>{0, 0xFF00, 0}
            << QList<bool>{false, true, false};
        QTest::newRow("any non-zero value closes and reads back")
            << QList<QByteArray>{frame::writeSingle(7, 0x014A, 0x000F)} << 0b100 << QList<int>{0, 0, 0x000F}
            << QList<bool>{false, false, true};
        QTest::newRow("closed, then opened")
            << QList<QByteArray>{frame::writeSingle(7, 0x0148, 0xFF00), frame::writeSingle(7, 0x0149, 0xFF00),
                                 frame::writeSingle(7, 0x0148, 0x0000)}
            << 0b010 << QList<int>{0, 0xFF00, 0} << QList<bool>{false, true, false};
        QTest::newRow("all coils closed") << QList<QByteArray>{frame::writeCoils(7, 0x00C8, 24, fromHex("FFFFFF"))} << 0b111
                                          << QList<int>{0xFF00, 0xFF00, 0xFF00} << QList<bool>{true, true, true};
        QTest::newRow("all closed, coil of relay 1 opened")
            << QList<QByteArray>{frame::writeCoils(7, 0x00C8, 24, fromHex("FFFFFF")), frame::writeCoils(7, 0x00C8, 1, fromHex("00"))}
            << 0b110 << QList<int>{0, 0xFF00, 0xFF00} << QList<bool>{false, true, true};
        QTest::newRow("coils before the first relay") << QList<QByteArray>{frame::writeCoils(7, 0x0000, 0x00C8, QByteArray(25, '\xFF'))}
                                                      << 0 << QList<int>{0, 0, 0} << QList<bool>{false, false, false};
    }
    void relays()
    {
        QFETCH(QList<QByteArray>, requests);
        QFETCH(int, status);
        QFETCH(QList<int>, controls);
        QFETCH(QList<bool>, coils);
        SimBus bus;
        Module *m = addMeter(bus);
        for (const QByteArray &r : requests)
            QVERIFY(!reply(bus, r).isEmpty());
        QCOMPARE(readRegs(bus, 0x004A, 1), QList<int>{status});
        QCOMPARE(readRegs(bus, 0x0148, 3), controls);
        QCOMPARE((QList<bool>{m->coil(0xC8), m->coil(0xC9), m->coil(0xCA)}), coils);
        QCOMPARE(m->reg(0x0020), 0); // a long coil write is no address write
        QCOMPARE(m->listeningAddress(), 7);
    }

    // Range registers read back as written and become the ranges the identity block shows,
    // on the extended block too; settings start at their values and read back as written.
    void rangesAndSettings()
    {
        SimBus bus;
        Module *m = addMeter(bus, Block::Extended);
        m->setLive(true);
        QCOMPARE(readRegs(bus, 0x00F3, 2), (QList<int>{250, 5}));
        QCOMPARE(readRegs(bus, 0x012A, 2), (QList<int>{1, 10}));
        reply(bus, frame::writeMultiple(7, 0x0053, {400, 20}));
        reply(bus, frame::writeSingle(7, 0x012B, 25));
        QCOMPARE(readRegs(bus, 0x0053, 2), (QList<int>{400, 20}));
        QCOMPARE(readRegs(bus, 0x00F3, 2), (QList<int>{400, 20}));
        reply(bus, frame::writeSingle(7, 0x0054, 10));
        QCOMPARE(readRegs(bus, 0x00F3, 2), (QList<int>{400, 10}));
        QCOMPARE(readRegs(bus, 0x012A, 2), (QList<int>{1, 25}));
    }

    // Each alarm watches its channel against the thresholds (per cent of range) as its function
    // code says, shows in the alarm status and drives its relay; with function 0 the relay is
    // the host's.
    void alarms_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("counts");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<bool>("relay");
        QTest::newRow("off, above the upper") << 0 << 9000 << false << true;
        QTest::newRow("1, below the lower") << 1 << 999 << true << true;
        QTest::newRow("1, at the lower") << 1 << 1000 << false << false;
        QTest::newRow("2, above the upper") << 2 << 8001 << true << true;
        QTest::newRow("2, at the upper") << 2 << 8000 << false << false;
        QTest::newRow("2, sign bit ignored") << 2 << (0x8000 | 5000) << false << false;
        QTest::newRow("3, below") << 3 << 500 << true << true;
        QTest::newRow("3, above") << 3 << 9000 << true << true;
        QTest::newRow("3, between") << 3 << 5000 << false << false;
        QTest::newRow("4, between") << 4 << 5000 << true << true;
        QTest::newRow("4, at the lower") << 4 << 1000 << true << true;
        QTest::newRow("4, above") << 4 << 9000 << false << false;
        QTest::newRow("unknown code 9") << 9 << 9000 << false << true;
    }
    void alarms()
    {
        QFETCH(int, function);
        QFETCH(int, counts);
        QFETCH(bool, alarm);
        QFETCH(bool, relay);
        SimBus bus;
        Module *m = addMeter(bus);
        m->setReg(1, static_cast<std::uint16_t>(counts));
        reply(bus, frame::writeSingle(7, 0x0148, 0xFF00)); // the host closes relay 1
        reply(bus, frame::writeMultiple(7, 0x0133, {10, 10}));
        reply(bus, frame::writeMultiple(7, 0x013A, {80, 80}));
        reply(bus, frame::writeMultiple(7, 0x0141, {0, static_cast<std::uint16_t>(function)}));
        reply(bus, frame::writeSingle(7, 0x0149, 0xFF00)); // and relay 2
        QCOMPARE(readRegs(bus, 0x0150, 1), QList<int>{alarm ? 0b10 : 0});
        QCOMPARE(readRegs(bus, 0x004A, 1), QList<int>{relay ? 0b11 : 0b01});
        // The alarm follows the reading.
        m->setReg(1, 5000);
        const bool between = function == 4;
        QCOMPARE(readRegs(bus, 0x0150, 1), QList<int>{between ? 0b10 : 0});
    }
};

QV_TEST_GUILESS_MAIN(TestSimModels)
#include "tst_simmodels.moc"
