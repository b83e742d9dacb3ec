// Exchange speed of our bus over a real serial device against an independent Modbus master.
//
// Starts `qvsim --pty --module 1:566079`, then
//  1. runs N identity-block reads (01 03 00 50 00 08) through Bus + SerialLink, one after the
//     other, and prints exchanges per second and CPU time per exchange (getrusage);
//  2. runs mbpoll against the same simulator, reading the same block N times back to back.
//     mbpoll has no repeat count and its poll period is at least 10 ms, but it polls a list of
//     slave addresses one after the other without pause, so the address list "1,1,...,1" with
//     N entries makes it read the block N times as fast as it can:
//         mbpoll -m rtu -a 1,1,...,1 -r 80 -c 8 -t 4 -b 9600 -P none -0 -1 DEVICE
//     Its CPU time comes from wait4() on the child;
//  3. measures our CPU use while one exchange waits ~2 s on a silent address.
//
// Our figures depend on Qt's event dispatcher: GLib's (Qt's default on Linux) costs a few
// microseconds of CPU per turn of the loop, Qt's plain Unix one (QT_NO_GLIB=1) much less. The
// dispatcher in use is printed; run the program both ways to compare.
//
// Both sides run --rounds times (default 5), alternating, and the best round of each counts:
// the machine is shared, and the best round is the one least disturbed by others.
//
// Usage: bench_exchange [--count N] [--rounds R] [--idle-ms MS]. qvsim is found through $QVSIM
// or next to this program (build/qvsim; bench programs live in build/bench).
#include "benchsupport.h"
#include "bus/bus.h"
#include "bus/frame.h"
#include "bus/seriallink.h"
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <qcoro/qcorotask.h>

namespace {

using qv::bench::Cpu;
using qv::bench::selfCpu;

struct Figures {
    int done = 0;
    int good = 0;
    double wall = 0;
    Cpu cpu;
    double rate() const { return wall > 0 ? done / wall : 0; }
    double cpuPer() const { return done > 0 ? (cpu.exact > 0 ? cpu.exact : cpu.user + cpu.system) / done : 0; }
};

// Best of several rounds: the highest rate and the lowest CPU per exchange seen.
struct Best {
    double rate = 0;
    double cpuPer = 0;
    int worstGood = 0;
};

Best best(const QList<Figures> &rounds)
{
    Best b{rounds.first().rate(), rounds.first().cpuPer(), rounds.first().good};
    for (const Figures &f : rounds) {
        b.rate = std::max(b.rate, f.rate());
        b.cpuPer = std::min(b.cpuPer, f.cpuPer());
        b.worstGood = std::min(b.worstGood, f.good);
    }
    return b;
}

void print(const char *who, int count, const Figures &f)
{
    std::printf("%-6s %d/%d good, %.3f s, %.0f exchanges/s, CPU %.1f us/exchange (sampled: user %.1f, system %.1f)\n", who,
                f.good, count, f.wall, f.rate(), 1e6 * f.cpuPer(), 1e6 * f.cpu.user / std::max(1, f.done),
                1e6 * f.cpu.system / std::max(1, f.done));
}

void print(const char *who, int count, const Best &b)
{
    std::printf("%-6s %.0f exchanges/s, CPU %.1f us/exchange (every round: at least %d/%d good)\n", who, b.rate,
                1e6 * b.cpuPer, b.worstGood, count);
}

QCoro::Task<Figures> runOurs(qv::Bus &bus, int count)
{
    const qv::Request request{.frame = qv::frame::readHolding(1, 0x50, 8), .discard = true, .await = 21,
                              .limitMs = 1000, .accept = qv::Accept::Exactly};
    Figures f;
    const Cpu cpu0 = selfCpu();
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < count; ++i) {
        const qv::Reply r = co_await bus.exchange(request);
        ++f.done;
        if (r.ok && static_cast<std::uint8_t>(r.bytes[4]) == 1)
            ++f.good;
    }
    f.wall = wall.nsecsElapsed() / 1e9;
    f.cpu = selfCpu() - cpu0;
    co_return f;
}

Figures runMbpoll(const QString &device, int count, const QString &outFile)
{
    Figures f;
    const qv::bench::ChildRun run = qv::bench::runMeasured(qv::bench::mbpollArgs(device, count, 80, 8), outFile);
    if (!run.started)
        return f;
    f.wall = run.wall;
    f.cpu = run.cpu;

    QFile out(outFile);
    if (out.open(QIODevice::ReadOnly))
        for (const QByteArray &line : out.readAll().split('\n'))
            if (line.startsWith("[80]:")) {
                ++f.done;
                if (line.mid(5).trimmed() == "1")
                    ++f.good;
            }
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int count = 2000, idleMs = 2000, rounds = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--count") && i + 1 < args.size())
            count = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--idle-ms") && i + 1 < args.size())
            idleMs = std::max(100, args[++i].toInt());
        else {
            std::fprintf(stderr, "usage: bench_exchange [--count N] [--rounds R] [--idle-ms MS]\n");
            return 2;
        }
    }
    const QString qvsim = qv::bench::findQvsim();
    if (qvsim.isEmpty()) {
        std::fprintf(stderr, "bench_exchange: qvsim not found (set QVSIM)\n");
        return 1;
    }

    QProcess sim;
    const QString device = qv::bench::startQvsim(
        sim, qvsim, {QStringLiteral("--pty"), QStringLiteral("--module"), QStringLiteral("1:566079")}, "bench_exchange");
    if (device.isEmpty())
        return 1;
    std::printf("qvsim %s on %s, %d identity-block reads (01 03 00 50 00 08) each\n", qPrintable(qvsim),
                qPrintable(device), count);
    std::printf("event dispatcher: %s\n", QCoreApplication::eventDispatcher()->metaObject()->className());

    qv::Bus bus;
    bus.setLink(std::make_unique<qv::SerialLink>(device));
    if (!bus.open()) {
        std::fprintf(stderr, "bench_exchange: %s\n", qPrintable(bus.lastError()));
        return 1;
    }
    bus.close();

    QTemporaryDir tmp;
    std::printf("mbpoll command: mbpoll -m rtu -a 1,1,...,1 (%d times) -r 80 -c 8 -t 4 -b 9600 -P none -0 -1 %s\n", count,
                qPrintable(device));
    QList<Figures> oursRounds, theirRounds;
    for (int r = 0; r < rounds; ++r) {
        bus.open();
        oursRounds << QCoro::waitFor(runOurs(bus, count));
        bus.close();
        print("ours", count, oursRounds.last());
        const Figures t = runMbpoll(device, count, tmp.filePath(QStringLiteral("mbpoll.out")));
        if (t.done == 0) {
            std::printf("mbpoll not run (missing?)\n");
        } else {
            theirRounds << t;
            print("mbpoll", count, t);
        }
    }
    const Best ours = best(oursRounds);
    std::printf("best of %d rounds:\n", rounds);
    print("ours", count, ours);
    Best theirs;
    if (!theirRounds.isEmpty()) {
        theirs = best(theirRounds);
        print("mbpoll", count, theirs);
    }

    // One exchange waiting on an address nobody answers.
    bus.open();
    const Cpu cpu0 = selfCpu();
    QElapsedTimer wall;
    wall.start();
    const qv::Reply silent = QCoro::waitFor(bus.exchange(
        {.frame = qv::frame::readHolding(99, 0x50, 8), .await = 21, .limitMs = idleMs}));
    const double w = wall.nsecsElapsed() / 1e9, c = (selfCpu() - cpu0).exact;
    std::printf("idle   %.3f s wait on a silent address (%s): CPU %.3f ms = %.3f %% of a core\n", w,
                silent.ok ? "answered?!" : "no reply", 1e3 * c, 100.0 * c / w);

    if (theirs.rate > 0)
        std::printf("rate   ours/mbpoll = %.2f   CPU per exchange ours/mbpoll = %.2f\n", ours.rate / theirs.rate,
                    ours.cpuPer / std::max(1e-12, theirs.cpuPer));
    bus.close();
    sim.terminate();
    sim.waitForFinished(5000);
    return ours.worstGood == count ? 0 : 1;
}
