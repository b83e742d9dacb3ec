// Scan speed: an empty bus, addresses 0-250, at 9600,n,8,1 on the in-process simulated bus with
// the simulator pacing bytes at the baud rate (a reply comes once the request and the reply
// would have crossed the line), in real time.
//
//  1. the described scan: one address per 100 ms tick, 0.3 s per silent address. It takes
//     about 100 s, so by default it runs over the first --sample addresses (default 25) and the
//     whole range is that time times 251 / sample; --full runs all 251 addresses;
//  2. the fast scan: probes back to back, each waiting the wire time of the identity read plus
//     the default margin (target: at most 20 s);
//  3. the fast scan over the demonstration bus (every module of src/sim/catalog.cpp), each of
//     the three identity blocks in turn: how many modules it found of how many there are.
//
// Usage: bench_scan [--full] [--sample N] [--margin MS]
#include "app/simport.h"
#include "bus/bus.h"
#include "bus/wiretime.h"
#include "core/port.h"
#include "discovery/scanner.h"
#include "sim/simbus.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <cstdio>
#include <set>

using namespace qv;

namespace {

struct Result {
    double seconds = 0;
    int probed = 0;
    std::set<int> found;
};

Result scan(Bus &bus, const ScanOptions &o)
{
    Scanner scanner(bus, o);
    QEventLoop loop;
    Result r;
    QObject::connect(&scanner, &Scanner::found, &scanner, [&](const ScanHit &h) { r.found.insert(h.address); });
    QObject::connect(&scanner, &Scanner::finished, &loop, &QEventLoop::quit);
    QObject::connect(&scanner, &Scanner::failed, &loop, [&](const QString &why) {
        std::fprintf(stderr, "bench_scan: %s\n", qPrintable(why));
        loop.quit();
    });
    QElapsedTimer t;
    t.start();
    scanner.start();
    loop.exec();
    r.seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    r.probed = scanner.done();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool full = args.contains(QStringLiteral("--full"));
    auto option = [&](const char *name, int fallback) {
        const qsizetype i = args.indexOf(QLatin1String(name));
        return i > 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
    };
    const int sample = std::clamp(option("--sample", 25), 1, 251);
    const int margin = std::clamp(option("--margin", FastScan::kDefaultMarginMs), 0, FastScan::kMaxMarginMs);

    const LineSettings line = *LineSettings::parse(QStringLiteral("9600,n,8,1"));
    sim::SimBus empty;
    empty.setPacing(line.baud, bitsPerByte(line));
    Bus bus;
    Port port(&bus);
    qv::useSimulator(port, &empty);
    if (!port.select(Port::simName()) || !port.applyLine(line) || !bus.open()) {
        std::fprintf(stderr, "bench_scan: the simulated port did not open\n");
        return 1;
    }

    std::printf("Scan of an empty bus, addresses 0-250, %s, simulator pacing bytes at the baud rate\n",
                qPrintable(line.text()));
    ScanOptions described;
    described.to = full ? 250 : sample - 1;
    const Result d = scan(bus, described);
    const double dPer = d.seconds / std::max(1, d.probed);
    const double dWhole = dPer * 251;

    ScanOptions fast;
    fast.fastLimitMs = fastProbeLimitMs(line, margin);
    const Result f = scan(bus, fast);
    const double fPer = f.seconds / std::max(1, f.probed);

    std::printf("  %-16s %9s %14s  %s\n", "", "0-250", "per address", "");
    std::printf("  %-16s %8.1f s %11.0f ms  %s\n", "described scan", dWhole, dPer * 1000,
                full ? "measured over all 251 addresses"
                     : qPrintable(QStringLiteral("measured over 0-%1 (%2 addresses) x 251/%2; --full runs all")
                                      .arg(sample - 1).arg(sample)));
    std::printf("  %-16s %8.1f s %11.0f ms  limit %d ms per probe = %d ms wire time (8 + 21 bytes) + %d ms margin\n",
                "fast scan", f.seconds, fPer * 1000, fast.fastLimitMs, wireTimeMs(29, line), margin);
    std::printf("  fast scan %.1fx faster; target <= 20 s: %s\n", dWhole / f.seconds, f.seconds <= 20 ? "met" : "MISSED");
    if (!d.found.empty() || !f.found.empty())
        std::printf("  (the empty bus answered: %zu / %zu)\n", d.found.size(), f.found.size());

    // The demonstration bus: every module found by the identity read of its own block.
    sim::SimBus demo;
    sim::populateDemo(demo);
    demo.setPacing(line.baud, bitsPerByte(line));
    qv::useSimulator(port, &demo);
    if (!port.select(Port::simName()) || !bus.open()) {
        std::fprintf(stderr, "bench_scan: the demonstration bus did not open\n");
        return 1;
    }
    const struct {
        const char *name;
        sim::Block block;
        bool extended, battery;
    } blocks[] = {{"standard", sim::Block::Standard, false, false},
                  {"extended", sim::Block::Extended, true, false},
                  {"battery", sim::Block::Battery, false, true}};
    int missing = 0;
    std::printf("Demonstration bus, fast scan 0-250 with the same limit:\n");
    for (const auto &b : blocks) {
        std::set<int> expected;
        for (const sim::Module *m : demo.modules())
            if (m->block() == b.block)
                expected.insert(m->address());
        ScanOptions o = fast;
        o.extended = b.extended;
        o.battery = b.battery;
        const Result r = scan(bus, o);
        int got = 0;
        for (int a : expected)
            got += r.found.count(a) ? 1 : 0;
        missing += static_cast<int>(expected.size()) - got;
        std::printf("  %-9s block: found %d of %zu modules (%zu listed) in %.1f s\n", b.name, got, expected.size(),
                    r.found.size(), r.seconds);
    }
    return missing == 0 && f.seconds <= 20 ? 0 : 1;
}
