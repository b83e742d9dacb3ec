// What the bench programs share: exact CPU times of this process and of a child program, finding
// and starting qvsim, and running a child program measured.
#pragma once
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace qv::bench {

inline double seconds(const timeval &t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// CPU time in seconds: the scheduler's exact on-CPU time (what the figures use), and the user
// and system split of getrusage, which the kernel samples at clock ticks (informative only).
struct Cpu {
    double exact = 0;
    double user = 0;
    double system = 0;
    Cpu operator-(const Cpu &o) const { return {exact - o.exact, user - o.user, system - o.system}; }
};

inline Cpu cpuOf(const rusage &r) { return {0, seconds(r.ru_utime), seconds(r.ru_stime)}; }

// This process, all its threads.
inline Cpu selfCpu()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    Cpu c = cpuOf(r);
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    c.exact = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
    return c;
}

// How often this process was moved to another CPU and how often it was preempted, from
// /proc/self/sched (kernels with scheduler statistics; -1 where it is not there).
struct Moves {
    double migrations = -1, preempted = -1;
};
inline Moves selfMoves()
{
    QFile f(QStringLiteral("/proc/self/sched"));
    Moves m;
    if (!f.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon).trimmed();
        const double value = line.mid(colon + 1).trimmed().toDouble();
        if (key == "se.nr_migrations")
            m.migrations = value;
        else if (key == "nr_involuntary_switches")
            m.preempted = value;
    }
    return m;
}

// On-CPU time of an exited, not yet reaped child, from /proc/PID/schedstat (nanoseconds).
inline double childExactCpu(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(0).toDouble() / 1e9;
}

// qvsim from $QVSIM or next to the program (build/qvsim; bench programs live in build/bench).
inline QString findQvsim()
{
    const QString env = qEnvironmentVariable("QVSIM");
    if (!env.isEmpty())
        return env;
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString &p : {here.filePath(QStringLiteral("../qvsim")), here.filePath(QStringLiteral("qvsim"))})
        if (QFileInfo(p).isExecutable())
            return QFileInfo(p).canonicalFilePath();
    return {};
}

// Starts qvsim with `args` and returns the device it serves (its first line, printed once it is
// ready), or an empty string after telling why on standard error, prefixed with `who`.
inline QString startQvsim(QProcess &sim, const QString &qvsim, const QStringList &args, const char *who)
{
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(qvsim, args);
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(10000)) {
        std::fprintf(stderr, "%s: qvsim did not start\n", who);
        return {};
    }
    return QString::fromLocal8Bit(sim.readLine()).trimmed();
}

struct ChildRun {
    bool started = false;
    int status = 0;
    double wall = 0;
    Cpu cpu; // exact from schedstat, user and system from wait4
};

// Runs args[0] (looked up on PATH) with its standard output into `outFile` and its standard
// error discarded, waits for it and measures its CPU time. With `interruptAfterMs`, SIGINT
// stops it that long after its start (a program that polls until interrupted).
inline ChildRun runMeasured(const QStringList &args, const QString &outFile, int interruptAfterMs = 0)
{
    std::vector<QByteArray> bytes;
    for (const QString &a : args)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, QFile::encodeName(outFile).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    QElapsedTimer wall;
    wall.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&fa);
        return run;
    }
    run.started = true;
    if (interruptAfterMs > 0) {
        const timespec ts{interruptAfterMs / 1000, (interruptAfterMs % 1000) * 1000000L};
        nanosleep(&ts, nullptr);
        kill(pid, SIGINT); // harmless on a child that already exited: it is not reaped yet
    }
    // Wait for the exit without reaping, read the exact CPU time, then reap for the rest.
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    run.wall = wall.nsecsElapsed() / 1e9;
    const double exact = childExactCpu(pid);
    rusage ru{};
    wait4(pid, &run.status, 0, &ru);
    run.cpu = cpuOf(ru);
    run.cpu.exact = exact;
    posix_spawn_file_actions_destroy(&fa);
    return run;
}

// mbpoll reading holding registers START..START+COUNT-1 of slave 1 `reads` times back to back:
// its poll period is at least 10 ms, but it polls a list of slave addresses one after the other
// without pause, so the address list "1,1,...,1" makes it read the block as fast as it can.
// With `periodMs` (10 or more) it reads the block once every periodMs instead, until SIGINT.
// The median of a few rounds' figures (0 for none).
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline QStringList mbpollArgs(const QString &device, int reads, int start, int count, int periodMs = 0)
{
    QStringList list;
    for (int i = 0; i < (periodMs > 0 ? 1 : reads); ++i)
        list << QStringLiteral("1");
    QStringList args{QStringLiteral("mbpoll"), QStringLiteral("-m"), QStringLiteral("rtu"), QStringLiteral("-a"),
                     list.join(QLatin1Char(',')), QStringLiteral("-r"), QString::number(start), QStringLiteral("-c"),
                     QString::number(count), QStringLiteral("-t"), QStringLiteral("4"), QStringLiteral("-b"),
                     QStringLiteral("9600"), QStringLiteral("-P"), QStringLiteral("none"), QStringLiteral("-0")};
    if (periodMs > 0)
        args << QStringLiteral("-l") << QString::number(periodMs);
    else
        args << QStringLiteral("-1");
    args << device;
    return args;
}

} // namespace qv::bench
