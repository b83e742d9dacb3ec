// What the traffic monitor costs the bus: the exchange rate with the monitor closed and with it
// open (shown, its list filling and trimming at 10,000 rows), and the ratio of the two. The
// target is an open monitor within 5 % of a closed one.
//
// By default the bus runs against the in-process simulator with no latency, as fast as the bus
// itself can go: the monitor's share of each exchange is as large as it can ever be. With
// --pty the same identity-block reads as bench_exchange go over a pseudo-terminal to qvsim.
//
// Closed and open rounds alternate (--rounds each, default 5) and the best round of each counts:
// the machine is shared, and the best round is the one least disturbed by others.
//
// Usage: bench_monitor [--count N] [--rounds R] [--pty]. Without a display the offscreen
// platform is used. qvsim is found through $QVSIM or next to this program.
#include "benchsupport.h"
#include "bus/bus.h"
#include "bus/frame.h"
#include "bus/seriallink.h"
#include "sim/simbus.h"
#include "sim/simlink.h"
#include "tools/monitor/monitor.h"
#include "tools/monitor/monitorwindow.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <cstdio>
#include <qcoro/qcorotask.h>

namespace {

struct Figures {
    int done = 0;
    int good = 0;
    double wall = 0;
    double cpu = 0;
    double rate() const { return wall > 0 ? done / wall : 0; }
};

QCoro::Task<Figures> run(qv::Bus &bus, int count)
{
    const qv::Request request{.frame = qv::frame::readHolding(1, 0x50, 8), .discard = true, .await = 21,
                              .limitMs = 1000, .accept = qv::Accept::Exactly};
    Figures f;
    const qv::bench::Cpu cpu0 = qv::bench::selfCpu();
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < count; ++i) {
        const qv::Reply r = co_await bus.exchange(request);
        ++f.done;
        if (r.ok)
            ++f.good;
    }
    f.wall = wall.nsecsElapsed() / 1e9;
    f.cpu = (qv::bench::selfCpu() - cpu0).exact;
    co_return f;
}

void print(const char *who, int round, const Figures &f, int rows = -1)
{
    std::printf("round %d  %-7s %d/%d good, %.3f s, %.0f exchanges/s, CPU %.1f us/exchange", round, who, f.good, f.done,
                f.wall, f.rate(), 1e6 * f.cpu / std::max(1, f.done));
    if (rows >= 0)
        std::printf(", %d rows listed", rows);
    std::printf("\n");
}

// Runs the event loop for a while (the window shows and paints, deleted objects go).
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int count = 20000, rounds = 5;
    bool pty = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--count") && i + 1 < args.size())
            count = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--pty"))
            pty = true;
        else {
            std::fprintf(stderr, "usage: bench_monitor [--count N] [--rounds R] [--pty]\n");
            return 2;
        }
    }

    qv::Bus bus;
    QProcess qvsim;
    qv::sim::SimBus sim;
    if (pty) {
        const QString path = qv::bench::findQvsim();
        if (path.isEmpty()) {
            std::fprintf(stderr, "bench_monitor: qvsim not found (set QVSIM)\n");
            return 1;
        }
        const QString device = qv::bench::startQvsim(
            qvsim, path, {QStringLiteral("--pty"), QStringLiteral("--module"), QStringLiteral("1:566079")}, "bench_monitor");
        if (device.isEmpty())
            return 1;
        bus.setLink(std::make_unique<qv::SerialLink>(device));
        std::printf("qvsim on %s, %d identity-block reads (01 03 00 50 00 08) per round\n", qPrintable(device), count);
    } else {
        sim.add(qv::sim::makeModule(1, QStringLiteral("566079")));
        sim.setLatency(0);
        auto link = std::make_unique<qv::sim::SimLink>(&sim);
        link->setTimeScale(0);
        bus.setLink(std::move(link));
        std::printf("in-process simulator, no latency, %d identity-block reads (01 03 00 50 00 08) per round\n", count);
    }
    if (!bus.open()) {
        std::fprintf(stderr, "bench_monitor: %s\n", qPrintable(bus.lastError()));
        return 1;
    }

    double closed = 0, open = 0, closedCpu = 1e9, openCpu = 1e9;
    bool allGood = true;
    QCoro::waitFor(run(bus, std::min(count, 2000))); // warm up
    for (int r = 1; r <= rounds; ++r) {
        const Figures c = QCoro::waitFor(run(bus, count));
        print("closed", r, c);
        closed = std::max(closed, c.rate());
        closedCpu = std::min(closedCpu, c.cpu / c.done);

        // Opened, shown and painted once before the clock starts: the figure is what an open
        // monitor costs per exchange, not what opening it costs.
        QPointer<qv::tools::MonitorWindow> w = qv::tools::showMonitor(bus, nullptr, nullptr);
        settle(300);
        const Figures o = QCoro::waitFor(run(bus, count));
        w->model().flush();
        print("open", r, o, w->model().rowCount());
        open = std::max(open, o.rate());
        openCpu = std::min(openCpu, o.cpu / o.done);
        w->close();
        settle(300); // closed, it goes on the next turn of the loop
        if (w) {
            std::fprintf(stderr, "bench_monitor: the closed monitor is still there\n");
            return 1;
        }
        allGood = allGood && c.good == c.done && o.good == o.done;
    }
    const double ratio = closed > 0 ? open / closed : 0;
    std::printf("best of %d rounds: closed %.0f exchanges/s, CPU %.1f us/exchange; open %.0f exchanges/s, CPU %.1f us/exchange\n",
                rounds, closed, 1e6 * closedCpu, open, 1e6 * openCpu);
    std::printf("rate open/closed = %.3f (%s: within 5 %%)   CPU per exchange open/closed = %.3f\n", ratio,
                ratio >= 0.95 ? "target met" : "target missed", openCpu / std::max(1e-12, closedCpu));
    bus.close();
    if (pty) {
        qvsim.terminate();
        qvsim.waitForFinished(5000);
    }
    return allGood ? 0 : 1;
}
