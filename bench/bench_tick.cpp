// CPU time of the test panels' poll tick against an independent Modbus master.
//
// For every built panel (or the one --panel names) the first model code of its first row in the
// model table is served by `qvsim --pty --module 1:MODEL`, then
//  1. the panel is opened without a screen (as `qvbench dump` does): a Context on a Session with
//     address 1, that model and ranges 250 V / 5 A, the bus on qvsim's device, a prompter that
//     answers nothing. Its timers are held; after a warm-up it runs N poll ticks back to back
//     (`pollOnce()`: every block of its description with the pauses between them, decoding,
//     counters), and the CPU time of this process over the ticks is taken;
//  2. mbpoll makes each read one tick of ours made (start, count; registers a panel reads beside
//     the blocks of its description, such as alarms, included; a panel whose tick also writes is
//     compared on the blocks of its description) from the same simulator N and 5N times back to back (the address list "1,1,...,1", see benchsupport.h); its CPU time
//     per read is the difference of the two runs over the difference of their reads: what one
//     more read costs, its start-up and exit left out as our side leaves out the panel's
//     construction (a one-read run shows what they cost). The per-read figures of the blocks add
//     up to mbpoll's CPU per tick.
// CPU times are the scheduler's exact on-CPU times (this process: CLOCK_PROCESS_CPUTIME_ID;
// mbpoll: /proc/PID/schedstat before it is reaped). qvsim's own CPU counts on neither side.
//
// Both sides run --rounds times per panel (default 3), alternating: each round is a pair, ours
// and mbpoll's under the same load, and its ratio is ours over theirs. The table gives the
// median over the rounds of each side's figure and of the paired ratios (the best round of
// each side would flatter both, and not the same way).
//
// The targets: our tick at most 1.5 times mbpoll's reads of the same blocks, and at most 1 ms for
// the largest panel (the one that decodes the most fields per tick, marked with *).
//
// A tick that pauses between its blocks sleeps inside the tick, and a process that has slept
// finds its caches cold: its tick costs several times the CPU of the same work done back to
// back. --gap MS (default 200: the product's period, the headline figures) spaces both sides
// like a polling timer, so that every read on both sides starts cold, as in the product, whose
// Timer1 ticks every 200 ms: ours pauses MS before each tick and
// counts the pause with it (the whole period: the wake-up, and the repaints of a shown window
// wherever the event loop runs them); mbpoll polls with -l MS, one address, stopped with SIGINT
// after N periods, its CPU per read taken over the reads it made (its sleeps and wake-ups
// included likewise).
//
// Back to back (--gap 0) a tick's reads follow each other with no pause between them, as
// mbpoll's reads do: the pauses a description sets before its blocks (50 ms in most panels,
// 200 ms before the first block of frmDcIso12A) would make our process sleep and wake up cold
// inside the tick, a price mbpoll's side never pays. The loop still turns once where a pause
// stands. With --gap the pauses are kept, at the time scale.
//
// --scale S runs our bus at the time scale S (every time limit, and with --gap every pause,
// multiplied by S, as the tests do). 0.005 leaves 1.5 ms of the usual 300 ms limit, which a reply
// over the pseudo-terminal meets on a quiet machine (a read that does not is counted in the
// errors); the figures are the same at 1.
//
// On a shared machine our process is now and then moved between CPUs or preempted on most
// ticks of a round (other work, the kernel's own terminal workers among it, lands on its CPU);
// such a round costs up to a third more. Each of our rounds says how often that happened
// (from /proc/self/sched where the kernel keeps it).
//
// --cpu N keeps this program, qvsim and mbpoll on CPU N, so that every hand-over between a master
// and the simulator is a switch on that one CPU for both sides alike (left to the scheduler, they
// land now on one CPU, now on two). Both sides then pay more per read, and the ratio changes:
// which of the two a real port resembles depends on the machine, so the default leaves it open.
//
// Usage: bench_tick [--count N] [--rounds R] [--gap MS] [--scale S] [--cpu N] [--panel NAME] [--show] [--no-mbpoll]
//   --show       shows the window (on the offscreen platform) so that repaints cost as on a
//                screen; back to back, a repaint runs whenever the loop gets to it, often
//                after the tick (measure shown windows with --gap)
//   --no-mbpoll  our side only (for profiling; under callgrind only the ticks are collected when
//                it runs with --instr-atstart=no)
// qvsim is found through $QVSIM or next to this program. The exit status is 0 when every read on
// both sides was good, 1 otherwise; the verdicts are in the table.
#include "benchsupport.h"
#include "app/dispatch.h"
#include "app/startup.h"
#include "bus/bus.h"
#include "core/context.h"
#include "core/port.h"
#include "core/prompter.h"
#include "core/session.h"
#include "panels/common/counters.h"
#include "panels/common/panel.h"
#include "panels/common/view.h"
#include "panels/registry.h"
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <sched.h>
#include <qcoro/qcorotask.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

using qv::bench::Cpu;
using qv::bench::selfCpu;
using qv::panel::Panel;

// Nobody at the screen: every box takes its escape answer, every input box is cancelled. The
// count tells whether a tick asked anything (it should not).
class SilentPrompter final : public qv::Prompter {
public:
    int asked = 0;
    int message(QWidget *, Icon, const QString &, const QString &, int buttons, int) override
    {
        ++asked;
        return (buttons & Cancel) ? Cancel : (buttons & Abort) ? Abort : (buttons & No) ? No : Ok;
    }
    std::optional<QString> input(QWidget *, const QString &, const QString &, const QString &) override
    {
        ++asked;
        return std::nullopt;
    }
};

struct Target {
    QString panel;
    QString model;
};

// Built panels in name order, each with the first code of its first row in the model table.
QList<Target> targets(const QString &only, QStringList *skipped)
{
    QList<Target> l;
    const auto rows = qv::dispatchRows();
    for (const QString &name : qv::registeredPanels()) {
        if (!only.isEmpty() && name != only)
            continue;
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const auto &r) { return r.second == name && !r.first.isEmpty(); });
        if (row == rows.end())
            skipped->append(name);
        else
            l.append({name, row->first.first()});
    }
    return l;
}

struct OurRound {
    int ticks = 0;
    int exchanges = 0; // requests the ticks sent (a panel may read more than its blocks)
    qint64 errors = 0;
    double wall = 0;   // of the ticks alone
    double cpu = 0;    // of the ticks alone
    qv::bench::Moves moves; // over the ticks: moves to another CPU, preemptions
    double cpuPer() const { return ticks > 0 ? cpu / ticks : 0; }
};

// `count` ticks back to back, measured alone; or, with `gapMs`, each after a pause of gapMs,
// measured with the pause: the whole CPU of one period of a polling timer, its wake-up and the
// repaints of a shown window included, wherever the event loop runs them.
QCoro::Task<OurRound> runTicks(qv::Bus *bus, Panel *panel, int count, int gapMs)
{
    OurRound r;
    // Counted on the bus's own counter: a listener to Bus::exchanged would have the bus build a
    // record of every exchange, which a tool's tick without the traffic monitor does not pay.
    const quint64 exchanges0 = bus->exchanges();
    const qint64 errors0 = panel->counters().value(QStringLiteral("LabErr"));
    CALLGRIND_START_INSTRUMENTATION;
    // The CPU clock is read once before and once after the round (each reading is a system call
    // that mbpoll's reads do not make); the wall clock of each tick costs none.
    QElapsedTimer wall;
    const qv::bench::Moves moves0 = qv::bench::selfMoves();
    const double cpu0 = selfCpu().exact;
    for (int i = 0; i < count; ++i) {
        if (gapMs > 0)
            co_await qv::pause(gapMs);
        wall.start();
        co_await panel->pollOnce();
        r.wall += wall.nsecsElapsed() / 1e9;
        ++r.ticks;
    }
    r.cpu = selfCpu().exact - cpu0;
    if (const qv::bench::Moves moves1 = qv::bench::selfMoves(); moves0.migrations >= 0)
        r.moves = {moves1.migrations - moves0.migrations, moves1.preempted - moves0.preempted};
    CALLGRIND_STOP_INSTRUMENTATION;
    r.exchanges = static_cast<int>(bus->exchanges() - exchanges0);
    r.errors = panel->counters().value(QStringLiteral("LabErr")) - errors0;
    co_return r;
}

// The reads one tick sends, in order: what mbpoll is to read for the same tick. Empty when the
// tick sent anything but reads of holding registers at address 1 (mbpoll then reads the blocks
// of the description).
QCoro::Task<QList<qv::panel::Block>> readsOfOneTick(qv::Bus *bus, Panel *panel)
{
    QList<qv::panel::Block> reads;
    bool onlyReads = true;
    const QMetaObject::Connection watching =
        QObject::connect(bus, &qv::Bus::exchanged, bus, [&](const qv::ExchangeRecord &x) {
            const QByteArray &f = x.request;
            if (f.size() != 8 || f[0] != 1 || f[1] != 3) {
                onlyReads = false;
                return;
            }
            qv::panel::Block b;
            b.start = quint16((quint8(f[2]) << 8) | quint8(f[3]));
            b.count = quint16((quint8(f[4]) << 8) | quint8(f[5]));
            reads.append(b);
        });
    co_await panel->pollOnce();
    QObject::disconnect(watching);
    co_return onlyReads ? reads : QList<qv::panel::Block>{};
}

struct BlockRead {
    int done = 0; // reads mbpoll started ("-- Polling slave")
    int good = 0; // reads that printed the whole block
    double wall = 0;
    double cpu = 0;
};

// mbpoll reading one block `reads` times, back to back or (periodMs > 0) once every periodMs;
// done and good from its output.
BlockRead mbpollReads(const QString &device, const qv::panel::Block &b, int reads, int periodMs, const QString &outFile)
{
    BlockRead f;
    const qv::bench::ChildRun run = qv::bench::runMeasured(
        qv::bench::mbpollArgs(device, reads, b.start, b.count, periodMs), outFile,
        periodMs > 0 ? reads * periodMs : 0);
    if (!run.started)
        return f;
    f.wall = run.wall;
    f.cpu = run.cpu.exact > 0 ? run.cpu.exact : run.cpu.user + run.cpu.system;
    const QByteArray last = QByteArrayLiteral("[") + QByteArray::number(b.start + b.count - 1) + "]:";
    QFile out(outFile);
    if (out.open(QIODevice::ReadOnly))
        for (const QByteArray &line : out.readAll().split('\n')) {
            if (line.startsWith("-- Polling slave"))
                ++f.done;
            else if (line.startsWith(last))
                ++f.good;
        }
    return f;
}

// A short and a long run of mbpoll on one block: one more read costs the difference of their
// CPU over the difference of their reads.
struct RunPair {
    BlockRead shorter, longer;
    double perRead() const
    {
        const int reads = longer.done - shorter.done;
        return reads > 0 ? (longer.cpu - shorter.cpu) / reads : 0;
    }
};

struct TheirRound {
    std::vector<RunPair> blocks; // one pair per block
    double cpuPer = 0;   // per tick: one more read of every block
    double startup = 0;  // the one-read runs, summed over the blocks
    double wallPer = 0;  // per tick
    int fewest = std::numeric_limits<int>::max(); // reads of the block read least often
    bool allGood = true;
    bool ran = true;
};

TheirRound runMbpoll(const QString &device, const QList<qv::panel::Block> &blocks, int count, int gapMs,
                     const QString &outFile)
{
    TheirRound t;
    for (const qv::panel::Block &b : blocks) {
        const BlockRead one = mbpollReads(device, b, 1, 0, outFile);
        const BlockRead many = mbpollReads(device, b, count, gapMs, outFile);
        if (one.done == 0 || many.done < 2) {
            t.ran = false;
            return t;
        }
        if (gapMs > 0) {
            t.blocks.push_back({one, many});
        } else {
            // Back to back a read costs a few microseconds, and the start-up of one run varies by
            // milliseconds: the difference between a run and one five times as long leaves it out.
            const BlockRead more = mbpollReads(device, b, 5 * count, 0, outFile);
            if (more.done <= many.done) {
                t.ran = false;
                return t;
            }
            t.blocks.push_back({many, more});
            t.allGood = t.allGood && more.good == more.done;
        }
        t.cpuPer += t.blocks.back().perRead();
        t.startup += one.cpu;
        t.wallPer += many.wall / many.done;
        t.fewest = std::min(t.fewest, many.done);
        t.allGood = t.allGood && one.good == one.done && many.good == many.done;
    }
    return t;
}

QString blocksText(const QList<qv::panel::Block> &blocks)
{
    QStringList l;
    for (const qv::panel::Block &b : blocks)
        l << QStringLiteral("%1+%2").arg(b.start, 4, 16, QLatin1Char('0')).arg(b.count);
    return l.join(QLatin1Char(','));
}

int fieldsPerTick(const qv::panel::Description &d)
{
    int n = 0;
    for (const qv::panel::Block &b : d.blocks)
        n += static_cast<int>(b.fields.size());
    return n;
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll().split(' ').mid(0, 3).join(' '));
}

struct Row {
    Target target;
    QString blocks;
    int fields = 0;
    double reads = 0;      // requests per tick on our side
    double ours = 0;       // median µs per tick over the rounds
    double theirs = 0;     // median µs per tick (one more read of every block)
    double ratio = 0;      // median of the rounds' ratios
    double theirStart = 0; // µs, start-up and exit of one mbpoll run per block
    QString mbpollBlocks; // what mbpoll reads for one tick
    bool ownBlocks = true; // mbpoll reads what one of our ticks read
    bool measured = false;
    bool theirsMeasured = false;
};

int usage()
{
    std::fprintf(stderr, "usage: bench_tick [--count N] [--rounds R] [--gap MS] [--scale S] [--cpu N] [--panel NAME] [--show] "
                         "[--no-mbpoll]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qv::chooseEventLoop(); // the event loop the tool runs on
    QApplication app(argc, argv);
    int count = 0, rounds = 3, gap = 200;
    double scale = 1.0;
    int cpu = -1;
    bool show = false, withMbpoll = true;
    QString only;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--count") && i + 1 < args.size())
            count = std::max(2, args[++i].toInt());
        else if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--gap") && i + 1 < args.size())
            gap = std::max(0, args[++i].toInt());
        else if (args[i] == QLatin1String("--scale") && i + 1 < args.size())
            scale = args[++i].toDouble();
        else if (args[i] == QLatin1String("--cpu") && i + 1 < args.size())
            cpu = args[++i].toInt();
        else if (args[i] == QLatin1String("--panel") && i + 1 < args.size())
            only = args[++i];
        else if (args[i] == QLatin1String("--show"))
            show = true;
        else if (args[i] == QLatin1String("--no-mbpoll"))
            withMbpoll = false;
        else
            return usage();
    }
    if (count == 0)
        count = gap > 0 ? 50 : 300; // ten seconds a round at the product's period
    if (gap > 0 && gap < 10) {
        std::fprintf(stderr, "bench_tick: --gap is 0 or at least 10 ms (mbpoll polls at most every 10 ms)\n");
        return 2;
    }
    if (!(scale > 0 && scale <= 1)) {
        std::fprintf(stderr, "bench_tick: --scale is above 0 and at most 1\n");
        return 2;
    }
    if (cpu >= 0) {
        // qvsim and mbpoll inherit the mask.
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        if (cpu >= CPU_SETSIZE || sched_setaffinity(0, sizeof one, &one) != 0) {
            std::fprintf(stderr, "bench_tick: cannot keep to CPU %d\n", cpu);
            return 2;
        }
    }
    const QString qvsim = qv::bench::findQvsim();
    if (qvsim.isEmpty()) {
        std::fprintf(stderr, "bench_tick: qvsim not found (set QVSIM)\n");
        return 1;
    }
    qv::registerAllPanels();
    QStringList skipped;
    const QList<Target> list = targets(only, &skipped);
    for (const QString &s : skipped)
        std::printf("%s: no model code in the model table, skipped\n", qPrintable(s));
    if (list.isEmpty()) {
        std::fprintf(stderr, "bench_tick: no built panel%s\n",
                     only.isEmpty() ? "" : qPrintable(QStringLiteral(" named ") + only));
        return 1;
    }

    std::printf("qvsim %s; %d ticks per round%s%s, medians of %d paired rounds; platform %s, event dispatcher %s%s\n",
                qPrintable(qvsim), count,
                gap > 0 ? qPrintable(QStringLiteral(" %1 ms apart").arg(gap)) : " back to back",
                scale < 1 ? qPrintable(QString::fromLatin1(gap > 0 ? ", limits and pauses x%1" : ", limits x%1, no pauses").arg(scale)) : (gap > 0 ? "" : ", no pauses"), rounds,
                qPrintable(QGuiApplication::platformName()), QCoreApplication::eventDispatcher()->metaObject()->className(),
                show ? ", windows shown" : "");
    std::printf("load average at start: %s (%d CPUs)%s\n", qPrintable(loadAverage()),
                static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)),
                cpu >= 0 ? qPrintable(QStringLiteral("; this program, qvsim and mbpoll on CPU %1").arg(cpu)) : "");
    if (gap > 0)
        std::printf("mbpoll per block: mbpoll -m rtu -a 1 -r START -c COUNT -t 4 -b 9600 -P none -0 -l %d DEVICE, "
                    "interrupted after %d periods\n",
                    gap, count);
    else
        std::printf("mbpoll per block: mbpoll -m rtu -a 1,1,...,1 (%d times) -r START -c COUNT -t 4 -b 9600 -P none -0 -1 "
                    "DEVICE\n",
                    count);

    QTemporaryDir tmp;
    const QString outFile = tmp.filePath(QStringLiteral("mbpoll.out"));
    qv::Session session;
    qv::Bus bus;
    bus.setTimeScale(scale);
    if (gap == 0)
        bus.setPauseScale(0); // the reads of a tick back to back, as mbpoll's
    qv::Port port(&bus);
    SilentPrompter prompter;
    qv::Context ctx;
    ctx.session = &session;
    ctx.bus = &bus;
    ctx.port = &port;
    ctx.prompter = &prompter;

    bool allGood = true;
    QList<Row> table;
    for (const Target &t : list) {
        Row row;
        row.target = t;
        QProcess sim;
        const QString device = qv::bench::startQvsim(
            sim, qvsim, {QStringLiteral("--pty"), QStringLiteral("--module"), QStringLiteral("1:") + t.model}, "bench_tick");
        if (device.isEmpty())
            return 1;
        QString why;
        if (!port.select(device, &why) || !bus.open()) {
            std::fprintf(stderr, "bench_tick: %s\n", qPrintable(why.isEmpty() ? bus.lastError() : why));
            return 1;
        }
        session.modAddress = QStringLiteral("1");
        session.CurrentModel = t.model;
        session.Voltage = 250;
        session.Current = 5;
        QPointer<Panel> panel = qobject_cast<Panel *>(qv::createPanel(t.panel, ctx));
        if (!panel) {
            std::fprintf(stderr, "bench_tick: %s is not a panel\n", qPrintable(t.panel));
            return 1;
        }
        panel->holdTimers();
        if (show)
            panel->show(); // hidden, no widget is made at all, as with dump and record
        QList<qv::panel::Block> blocks = panel->description().blocks;
        row.blocks = blocksText(blocks);
        row.fields = fieldsPerTick(panel->description());
        std::printf("\n%s, model %s on %s: blocks %s, %d fields per tick\n", qPrintable(t.panel), qPrintable(t.model),
                    qPrintable(device), qPrintable(row.blocks), row.fields);
        const int asked0 = prompter.asked;
        const OurRound warm = QCoro::waitFor(runTicks(&bus, panel, std::max(10, count / 10), 0));
        row.reads = warm.ticks > 0 ? double(warm.exchanges) / warm.ticks : 0;
        // mbpoll reads what a tick reads, the reads of other registers (alarms, settings) included.
        if (const QList<qv::panel::Block> sent = QCoro::waitFor(readsOfOneTick(&bus, panel)); !sent.isEmpty()) {
            blocks = sent;
        } else {
            row.ownBlocks = false;
            std::printf("  a tick sends more than reads: mbpoll reads the blocks of the description\n");
        }
        row.mbpollBlocks = blocksText(blocks);
        std::printf("  warm-up %d ticks, %lld errors, %.1f requests per tick; mbpoll reads %s\n", warm.ticks,
                    static_cast<long long>(warm.errors), row.reads, qPrintable(row.mbpollBlocks));

        std::vector<double> oursPer, theirsPer, ratios; // per round, paired
        for (int r = 0; r < rounds; ++r) {
            bus.open();
            const OurRound ours = QCoro::waitFor(runTicks(&bus, panel, count, gap));
            // mbpoll opens the same device: ours is closed meanwhile.
            bus.close();
            if (ours.errors > 0)
                allGood = false;
            oursPer.push_back(1e6 * ours.cpuPer());
            std::printf("  round %d: ours   %8.1f us/tick, wall %6.2f ms/tick, %lld errors in %d ticks%s\n",
                        r + 1, 1e6 * ours.cpuPer(), 1e3 * ours.wall / std::max(1, ours.ticks),
                        static_cast<long long>(ours.errors), ours.ticks,
                        ours.moves.migrations < 0 ? ""
                            : qPrintable(QStringLiteral("; moved to another CPU %1 times, preempted %2 times")
                                             .arg(ours.moves.migrations).arg(ours.moves.preempted)));
            if (!withMbpoll)
                continue;
            const TheirRound theirs = runMbpoll(device, blocks, count, gap, outFile);
            if (!theirs.ran) {
                std::printf("  mbpoll not run (missing?)\n");
                allGood = false;
                withMbpoll = false;
                continue;
            }
            if (!theirs.allGood)
                allGood = false;
            row.theirStart = row.theirsMeasured ? std::min(row.theirStart, theirs.startup) : theirs.startup;
            row.theirsMeasured = true;
            const double tick = 1e6 * theirs.cpuPer;
            theirsPer.push_back(tick);
            if (tick > 0)
                ratios.push_back(oursPer.back() / tick);
            std::printf("  round %d: mbpoll %8.1f us/tick%s, start-up and exit %.0f us, at least %d reads per block, %s; "
                        "ratio %.2f\n",
                        r + 1, 1e6 * theirs.cpuPer,
                        gap > 0 ? "" : qPrintable(QStringLiteral(", wall %1 ms/tick").arg(1e3 * theirs.wallPer, 6, 'f', 2)),
                        1e6 * theirs.startup, theirs.fewest, theirs.allGood ? "all good" : "SOME FAILED",
                        ratios.empty() || tick <= 0 ? 0.0 : ratios.back());
        }
        if (prompter.asked != asked0)
            std::printf("  the ticks asked %d questions\n", prompter.asked - asked0);
        row.measured = true;
        row.ours = qv::bench::median(oursPer);
        row.theirs = qv::bench::median(theirsPer);
        row.ratio = qv::bench::median(ratios);
        row.theirsMeasured = row.theirsMeasured && !ratios.empty();
        table << row;

        delete panel;
        bus.close();
        sim.terminate();
        sim.waitForFinished(5000);
    }

    int largest = 0;
    for (int i = 1; i < table.size(); ++i)
        if (table[i].fields > table[largest].fields)
            largest = i;
    std::printf("\nload average at end: %s\n", qPrintable(loadAverage()));
    std::printf("%-15s %-7s %-22s %6s %5s %12s %12s %8s %7s %7s\n", "panel", "model", "blocks", "fields", "reads",
                "ours us/tick",
                "mbpoll us/tk", "ratio", "<=1.5x", "<=1 ms");
    for (int i = 0; i < table.size(); ++i) {
        const Row &r = table[i];
        const QString name = r.target.panel + (i == largest ? QStringLiteral(" *") : QString());
        const QString ratio = r.theirsMeasured ? QString::number(r.ratio, 'f', 2) : QStringLiteral("-");
        const char *within = !r.theirsMeasured ? "-" : r.ratio <= 1.5 ? "yes" : "NO";
        std::printf("%-15s %-7s %-22s %6d %5.1f %12.1f %12s %8s %7s %7s\n", qPrintable(name),
                    qPrintable(r.target.model), qPrintable(r.mbpollBlocks + (r.ownBlocks ? "" : " !")), r.fields, r.reads, r.ours,
                    r.theirsMeasured ? qPrintable(QString::number(r.theirs, 'f', 1)) : "-", qPrintable(ratio), within,
                    r.ours <= 1000 ? "yes" : "NO");
    }
    std::vector<double> all;
    for (const Row &r : table)
        if (r.theirsMeasured)
            all.push_back(r.ratio);
    if (!all.empty())
        std::printf("median ratio over the panels: %.2f\n", qv::bench::median(all));
    std::printf("Figures are medians over the rounds; ratio: the median of each round's ours / mbpoll.\n");
    std::printf("* the largest panel (most fields per tick). mbpoll us/tick: one more read of every block, start-up\n"
                "  and exit left out (one mbpoll run costs them once per block; see the rounds above).\n"
                "  blocks: the reads of one of our ticks, which mbpoll makes once each per tick (the registers\n"
                "  a panel reads beside its readings, such as alarms, included); ! a tick that also writes:\n"
                "  mbpoll reads the blocks of the description. reads: requests per tick on our side.\n");
    return allGood ? 0 : 1;
}
