// The fast scan (快速搜索): probes back to back with a limit from the line's speed, against a
// simulator that paces bytes at the baud rate. The whole demonstration bus is found; slow
// modules within the margin are found; retries recover lost replies; the search dialog's check
// box runs it; and `qvbench scan --fast` finds modules of qvsim --pace over a pseudo-terminal.
#include "bus/frame.h"
#include "bus/wiretime.h"
#include "discovery/frmsearch.h"
#include "discovery/scanner.h"
#include "guihelpers.h"
#include "peers.h"
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QSpinBox>
#include "testmain.h"
#include <set>

using namespace qv;
using namespace qv::test;

namespace {

const LineSettings k9600 = *LineSettings::parse(QStringLiteral("9600,n,8,1"));

// Runs a scan to its end; the addresses found.
std::set<int> scan(Bus &bus, const ScanOptions &o, int timeoutMs = 30000)
{
    Scanner s(bus, o);
    std::set<int> found;
    bool over = false;
    QObject::connect(&s, &Scanner::found, &s, [&](const ScanHit &h) { found.insert(h.address); });
    QObject::connect(&s, &Scanner::finished, &s, [&] { over = true; });
    QObject::connect(&s, &Scanner::failed, &s, [&] { over = true; });
    s.start();
    if (!waitUntil([&] { return over; }, timeoutMs))
        qWarning("scan did not end");
    return found;
}

ScanOptions fast(int from, int to, int marginMs = FastScan::kDefaultMarginMs, int retries = 0)
{
    ScanOptions o;
    o.from = from;
    o.to = to;
    o.fastLimitMs = fastProbeLimitMs(k9600, marginMs);
    o.retries = retries;
    return o;
}

} // namespace

class TestFastScan : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeOthers(); }

    // The limit per probe follows the line: 8 + 21 bytes at 10 or 11 bits a byte, plus the margin.
    void limit_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("limit");
        QTest::newRow("9600 8N1") << "9600,n,8,1" << 40 << 31 + 40;
        QTest::newRow("9600 8E1") << "9600,e,8,1" << 40 << 34 + 40;   // 33.2 ms
        QTest::newRow("9600 8N2") << "9600,n,8,2" << 0 << 34;
        QTest::newRow("2400 8N1") << "2400,n,8,1" << 40 << 121 + 40;  // 120.8 ms
        QTest::newRow("115200 8N1") << "115200,n,8,1" << 10 << 3 + 10; // 2.5 ms
    }
    void limit()
    {
        QFETCH(QString, line);
        QFETCH(int, margin);
        QTEST(fastProbeLimitMs(*LineSettings::parse(line), margin), "limit");
    }

    // The simulator's pacing: a reply comes after the latency, the request's wire time and its
    // own (each rounded up to whole ms); off by default.
    void pacing_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<double>("bits");
        QTest::addColumn<int>("delay");
        QTest::newRow("off") << 0 << 10.0 << 2;
        QTest::newRow("9600 8N1") << 9600 << 10.0 << 2 + 9 + 22;  // 8.3 and 21.9 ms
        QTest::newRow("9600 8E1") << 9600 << 11.0 << 2 + 10 + 25; // 9.2 and 24.1 ms
        QTest::newRow("2400 8N1") << 2400 << 10.0 << 2 + 34 + 88; // 33.3 and 87.5 ms
    }
    void pacing()
    {
        QFETCH(int, baud);
        QFETCH(double, bits);
        sim::SimBus bus;
        bus.setLatency(2);
        bus.add(sim::makeModule(7, "566079"));
        if (baud)
            bus.setPacing(baud, bits);
        const sim::Delivery d = bus.handle(frame::readHolding(7, 0x50, 8));
        QCOMPARE(d.chunks.size(), 1);
        QCOMPARE(d.chunks[0].bytes.size(), 21);
        QTEST(d.chunks[0].delayMs, "delay");
    }

    // Every module of the demonstration bus, each by the identity read of its own block, at
    // the default margin (a tenth of real time: wire times, latency and limits alike).
    void demonstrationBusComplete()
    {
        SimFixture f(0.1);
        sim::populateDemo(f.sim);
        f.sim.setPacing(9600, 10);
        QVERIFY(f.port.applyLine(k9600));
        QVERIFY(f.bus.open());
        const struct {
            sim::Block block;
            bool extended, battery;
        } blocks[] = {{sim::Block::Standard, false, false}, {sim::Block::Extended, true, false}, {sim::Block::Battery, false, true}};
        for (const auto &b : blocks) {
            std::set<int> expected;
            for (const sim::Module *m : f.sim.modules())
                if (m->block() == b.block)
                    expected.insert(m->address());
            QVERIFY(!expected.empty());
            ScanOptions o = fast(0, 250);
            o.extended = b.extended;
            o.battery = b.battery;
            QCOMPARE(scan(f.bus, o), expected);
        }
    }

    // Modules answering late: found while the reply is in within the margin; a larger margin
    // finds the slower ones. Real time, three addresses.
    void slowModules_data()
    {
        QTest::addColumn<int>("latency");
        QTest::addColumn<int>("margin");
        QTest::addColumn<bool>("found");
        QTest::newRow("prompt") << 0 << 40 << true;
        QTest::newRow("slow, within the margin") << 25 << 40 << true;
        QTest::newRow("beyond the margin") << 150 << 40 << false;
        QTest::newRow("beyond it, larger margin") << 150 << 200 << true;
    }
    void slowModules()
    {
        QFETCH(int, latency);
        QFETCH(int, margin);
        QFETCH(bool, found);
        SimFixture f(1.0);
        f.add(5, "566079");
        f.add(6, "569519");
        f.sim.setLatency(latency);
        f.sim.setPacing(9600, 10);
        QVERIFY(f.bus.open());
        const std::set<int> got = scan(f.bus, fast(4, 7, margin));
        QCOMPARE(got, (found ? std::set<int>{5, 6} : std::set<int>{}));
    }

    // A reply lost or spoiled on the line: the retries ask again (and find the same module
    // again, never a neighbour).
    void retries_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("lost");
        QTest::addColumn<int>("retries");
        QTest::addColumn<bool>("found");
        QTest::newRow("lost, no retry") << "silence" << 1 << 0 << false;
        QTest::newRow("lost, one retry") << "silence" << 1 << 1 << true;
        QTest::newRow("bad CRC, one retry") << "badcrc" << 1 << 1 << true;
        QTest::newRow("lost twice, one retry") << "silence" << 2 << 1 << false;
        QTest::newRow("lost twice, two retries") << "silence" << 2 << 2 << true;
    }
    void retries()
    {
        QFETCH(QString, fault);
        QFETCH(int, lost);
        QFETCH(int, retries);
        QFETCH(bool, found);
        SimFixture f(0.1);
        f.add(5, "566079");
        f.add(8, "569519");
        f.sim.setPacing(9600, 10);
        QVERIFY(f.bus.open());
        f.sim.setFault(*sim::faultFromName(fault), lost);
        const std::set<int> got = scan(f.bus, fast(3, 9, FastScan::kDefaultMarginMs, retries));
        QCOMPARE(got, (found ? std::set<int>{5, 8} : std::set<int>{8}));
        // Every silent address was asked 1 + retries times.
        int asked3 = 0;
        for (const QByteArray &frame : f.sim.received())
            asked3 += static_cast<std::uint8_t>(frame[0]) == 3 ? 1 : 0;
        QCOMPARE(asked3, 1 + retries);
    }

    // The search dialog's check box: the scan window probes with the fast limit from the port's
    // line and the margin chosen, lists what it finds, and the choice stays for the session.
    void searchDialog()
    {
        Gui g(0.1);
        g.f.add(2, "566079");
        g.f.add(4, "569519");
        g.f.sim.setPacing(9600, 10);
        QWidget *search = showSearchDialog(g.f.ctx);
        auto *box = child<QCheckBox>(search, "qvFastScan");
        auto *margin = child<QSpinBox>(search, "qvFastMargin");
        QVERIFY(box && margin && !box->isChecked() && !margin->isEnabled());
        QCOMPARE(margin->value(), FastScan::kDefaultMarginMs);
        box->click();
        margin->setValue(60);
        QCOMPARE(child<QLabel>(search, "qvFastLimit")->text(), QStringLiteral("每个地址最多等待 91 ms"));
        QList<int> limits;
        connect(&g.f.bus, &Bus::exchangeStarted, this, [&](const Request &r) { limits << r.limitMs; });
        child<QLineEdit>(search, "Text2")->setText("0");
        child<QLineEdit>(search, "Text1")->setText("5");
        click(search, "OK");
        QVERIFY(waitUntil([] { return !window("frmSearching"); }, 10000));
        QCOMPARE(g.main.list()->topLevelItemCount(), 2);
        QCOMPARE(limits, QList<int>(6, 91));
        QVERIFY(g.f.prompter.shown.isEmpty());
        search = showSearchDialog(g.f.ctx);
        QVERIFY(child<QCheckBox>(search, "qvFastScan")->isChecked());
        QCOMPARE(child<QSpinBox>(search, "qvFastMargin")->value(), 60);
    }

    // qvbench scan --fast against qvsim --pace on a real pseudo-terminal.
    void headlessOverPty()
    {
        QVERIFY2(QFileInfo(qvsimPath()).isExecutable(), "QVSIM not set");
        QVERIFY2(QFileInfo(qvbenchPath()).isExecutable(), "QVBENCH not set");
        Child sim;
        const QString device = startQvsim(sim, {"5:566079", "9:569519"}, {"--pace", "9600"});
        QVERIFY2(!device.isEmpty(), qPrintable(QString::fromLocal8Bit(sim.p.readAllStandardError())));
        QProcess p;
        p.start(qvbenchPath(), {"scan", "--port", device, "--from", "3", "--to", "10", "--fast", "--margin", "100"});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QList<int> listed;
        for (const QByteArray &l : p.readAllStandardOutput().split('\n'))
            if (!l.trimmed().isEmpty())
                listed << QJsonDocument::fromJson(l).object().value("address").toInt();
        QCOMPARE(listed, (QList<int>{5, 9}));

        QProcess refused;
        refused.start(qvbenchPath(), {"scan", "--port", device, "--retries", "1"});
        QVERIFY(refused.waitForFinished(20000));
        QCOMPARE(refused.exitCode(), 2);
        QVERIFY(QString::fromUtf8(refused.readAllStandardError()).contains("--fast"));
    }
};

QV_TEST_MAIN(TestFastScan)
#include "tst_fastscan.moc"
