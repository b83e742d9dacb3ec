// What the traffic monitor costs the bus: the exchange rate with the monitor closed and with it
// open (shown, its list filling and trimming at 10,000 rows), and the ratio of the two. The
// target is an open monitor within 5 % of a closed one.
//
// By default the bus runs against the in-process simulator with no latency, as fast as the bus
// itself can go: the monitor's share of each exchange is as large as it can ever be. With
// --pty the same identity-block reads as bench_exchange go over a pseudo-terminal to qvsim.
//
// The figures come from paired rounds (--rounds, default 11): each round runs the same reads with
// the monitor closed and with it open, back to back, the order turning from round to round, and
// gives the ratio of the two rates. The median of those ratios is the figure: a disturbance by
// another program on the shared machine spoils one pair, not the result, and the two halves of a
// pair see the same machine.
//
// With --window a plain window stays open through every round, as the application's main window
// does: the figure is then what the monitor adds to an application that shows a window anyway.
//
// Usage: bench_monitor [--count N] [--rounds R] [--pty] [--window]. Without a display the
// offscreen platform is used. qvsim is found through $QVSIM or next to this program.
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
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>
#include <qcoro/qcorotask.h>

namespace {

struct Figures {
    int done = 0;
    int good = 0;
    double wall = 0;
    double cpu = 0;
    long sleeps = 0;    // times the process waited for something (voluntary context switches)
    long preempted = 0; // times another program took the CPU from it
    double rate() const { return wall > 0 ? done / wall : 0; }
};

QCoro::Task<Figures> run(qv::Bus &bus, int count)
{
    const qv::Request request{.frame = qv::frame::readHolding(1, 0x50, 8), .discard = true, .await = 21,
                              .limitMs = 1000, .accept = qv::Accept::Exactly};
    Figures f;
    const qv::bench::Cpu cpu0 = qv::bench::selfCpu();
    rusage ru0{};
    getrusage(RUSAGE_SELF, &ru0);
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
    rusage ru1{};
    getrusage(RUSAGE_SELF, &ru1);
    f.sleeps = ru1.ru_nvcsw - ru0.ru_nvcsw;
    f.preempted = ru1.ru_nivcsw - ru0.ru_nivcsw;
    co_return f;
}

void print(const char *who, int round, const Figures &f, int rows = -1)
{
    std::printf("round %d  %-7s %d/%d good, %.3f s, %.0f exchanges/s, CPU %.1f us/exchange, %ld waits, %ld preempted", round,
                who, f.good, f.done, f.wall, f.rate(), 1e6 * f.cpu / std::max(1, f.done), f.sleeps, f.preempted);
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
    int count = 20000, rounds = 11;
    bool pty = false;
    bool window = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--count") && i + 1 < args.size())
            count = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--pty"))
            pty = true;
        else if (args[i] == QLatin1String("--window"))
            window = true;
        else {
            std::fprintf(stderr, "usage: bench_monitor [--count N] [--rounds R] [--pty] [--window]\n");
            return 2;
        }
    }

    QWidget mainWindow;
    if (window) {
        mainWindow.resize(640, 400);
        mainWindow.show();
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
        // The bus's limits at a tenth: a module without latency answers long before them, and the
        // line's silence after a reply (3.5 characters at 9600 baud) shrinks to one turn of the
        // loop, so the bus runs as fast as it can.
        bus.setTimeScale(0.1);
        std::printf("in-process simulator, no latency, %d identity-block reads (01 03 00 50 00 08) per round\n", count);
    }
    if (!bus.open()) {
        std::fprintf(stderr, "bench_monitor: %s\n", qPrintable(bus.lastError()));
        return 1;
    }

    std::vector<double> closedRates, openRates, closedCpu, openCpu, rateRatios, cpuRatios;
    bool allGood = true;
    QCoro::waitFor(run(bus, std::min(count, 2000))); // warm up
    auto runClosed = [&](int r) {
        const Figures c = QCoro::waitFor(run(bus, count));
        print("closed", r, c);
        allGood = allGood && c.good == c.done;
        return c;
    };
    auto runOpen = [&](int r) -> std::optional<Figures> {
        // Opened, shown and painted once before the clock starts: the figure is what an open
        // monitor costs per exchange, not what opening it costs.
        QPointer<qv::tools::MonitorWindow> w = qv::tools::showMonitor(bus, nullptr, nullptr);
        settle(300);
        const Figures o = QCoro::waitFor(run(bus, count));
        w->model().flush();
        print("open", r, o, w->model().rowCount());
        w->close();
        settle(300); // closed, it goes on the next turn of the loop
        if (w) {
            std::fprintf(stderr, "bench_monitor: the closed monitor is still there\n");
            return std::nullopt;
        }
        allGood = allGood && o.good == o.done;
        return o;
    };
    for (int r = 1; r <= rounds; ++r) {
        // Odd rounds start closed, even rounds open: a drift of the machine over a round does
        // not always fall on the same side.
        Figures c, o;
        if (r % 2) {
            c = runClosed(r);
            const auto x = runOpen(r);
            if (!x)
                return 1;
            o = *x;
        } else {
            const auto x = runOpen(r);
            if (!x)
                return 1;
            o = *x;
            c = runClosed(r);
        }
        const double cc = c.cpu / std::max(1, c.done), oc = o.cpu / std::max(1, o.done);
        closedRates.push_back(c.rate());
        openRates.push_back(o.rate());
        closedCpu.push_back(cc);
        openCpu.push_back(oc);
        rateRatios.push_back(c.rate() > 0 ? o.rate() / c.rate() : 0);
        cpuRatios.push_back(cc > 0 ? oc / cc : 0);
        std::printf("round %d  rate open/closed = %.3f, CPU per exchange open/closed = %.3f\n", r, rateRatios.back(),
                    cpuRatios.back());
    }
    const double ratio = qv::bench::median(rateRatios);
    std::printf("median of %d paired rounds: closed %.0f exchanges/s, CPU %.1f us/exchange; open %.0f exchanges/s, CPU %.1f us/exchange\n",
                rounds, qv::bench::median(closedRates), 1e6 * qv::bench::median(closedCpu), qv::bench::median(openRates), 1e6 * qv::bench::median(openCpu));
    std::printf("rate open/closed = %.3f, range %.3f..%.3f (%s: within 5 %%)   CPU per exchange open/closed = %.3f\n", ratio,
                *std::min_element(rateRatios.begin(), rateRatios.end()), *std::max_element(rateRatios.begin(), rateRatios.end()),
                ratio >= 0.95 ? "target met" : "target missed", qv::bench::median(cpuRatios));
    bus.close();
    if (pty) {
        qvsim.terminate();
        qvsim.waitForFinished(5000);
    }
    return allGood ? 0 : 1;
}
