// qvsim: serves simulated measurement modules on a pseudo-terminal, an existing terminal
// device or a TCP port (RTU frames or Modbus TCP), for end-to-end runs of the tool and for
// independent Modbus clients.
#include "bus/wiretime.h"
#include "sim/ptyserver.h"
#include "sim/simbus.h"
#include "sim/tcpserver.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Printed on stdout for --help, and on stderr after every argument error through bad().
const char usage[] =
    "usage: qvsim (--pty | --device PATH | --tcp PORT | --mbtcp PORT)\n"
    "             --module ADDRESS:MODEL[:ext|:battery]\n"
    "             [--module ...] [--link PATH] [--listen ADDRESS] [--latency MS]\n"
    "             [--pace BAUD[,P,D,S]] [--fault NAME[:COUNT[:MS]]] [--verbose]\n"
    "\n"
    "Serves simulated modules speaking Modbus RTU. The first line printed is the device a\n"
    "client opens; it appears once the simulator is ready. SIGINT or SIGTERM ends it.\n"
    "\n"
    "  --pty                 create a pseudo-terminal and serve its master end\n"
    "  --device PATH         serve an existing terminal device (e.g. one end of a socat pair)\n"
    "  --tcp PORT            serve RTU frames on a TCP port as a serial device server does\n"
    "                        (0: any free port); the first line is then tcp://HOST:PORT.\n"
    "                        One client at a time; a die fault drops its connection only\n"
    "  --mbtcp PORT          serve Modbus TCP (MBAP) on a TCP port as a Modbus TCP gateway\n"
    "                        does (0: any free port); the first line is then mbtcp://HOST:PORT.\n"
    "                        A reply that fails its CRC (badcrc, short, long, garbage) is\n"
    "                        dropped, 0xCE blocks go as heard; otherwise as --tcp\n"
    "  --listen ADDRESS      with --tcp or --mbtcp: the address to listen on (default 127.0.0.1)\n"
    "  --module SPEC         a module: bus address 0..255, model code of up to six characters,\n"
    "                        identity block :ext (0x00F0) or :battery (0x0203)\n"
    "  --link PATH           with --pty: also make PATH a symbolic link to the device\n"
    "  --latency MS          delay before every reply (default 0)\n"
    "  --pace BAUD[,P,D,S]   pace replies at this line speed: a reply comes once the request\n"
    "                        and the reply would have crossed the line (9600 or 9600,e,8,1;\n"
    "                        a bare speed means 8 data bits, no parity, 1 stop bit). Default off\n"
    "  --fault NAME[:COUNT[:MS]]  inject a fault into the next COUNT replies (default: all);\n"
    "                        MS is the delay of delay/split/trailing/die/twice.\n"
    "                        NAME: silence short long badcrc split delay garbage exception\n"
    "                        die trailing twice (the reply comes again MS later)\n"
    "  --verbose             log every frame on stderr\n"
    "  --help                this text\n";

// A socket pair rather than a pipe: the handler writes one byte to end 1, and a notifier on end 0
// quits the event loop.
int sigPipe[2] = {-1, -1};

// Only write() runs in the handler. Its result is ignored, because a full buffer already holds a
// pending quit byte.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(sigPipe[1], &c, 1);
}

// Exit code 2 marks a usage error; failures after parsing return 1.
int bad(const QString &why)
{
    std::fprintf(stderr, "qvsim: %s\n%s", qPrintable(why), usage);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    using namespace qv::sim;

    SimBus bus;
    bool pty = false, verbose = false;
    QString device, link, listen;
    int modules = 0, tcpPort = -1;
    auto framing = TcpServer::Framing::Rtu;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Takes the next argument as this option's value and advances i past it. It returns false
        // when the option is the last argument.
        auto value = [&](QString *out) {
            if (i + 1 >= args.size())
                return false;
            *out = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(usage, stdout);
            return 0;
        } else if (a == QLatin1String("--pty")) {
            pty = true;
        } else if (a == QLatin1String("--verbose") || a == QLatin1String("-v")) {
            verbose = true;
        } else if (a == QLatin1String("--device")) {
            if (!value(&device) || device.isEmpty())
                return bad(QStringLiteral("--device needs a path"));
        } else if (a == QLatin1String("--tcp") || a == QLatin1String("--mbtcp")) {
            // A second --tcp or --mbtcp is caught here, because the later exactly-one check counts
            // the TCP transports only once through tcpPort.
            if (tcpPort >= 0)
                return bad(QStringLiteral("give exactly one of --pty, --device PATH, --tcp PORT and --mbtcp PORT"));
            bool ok = false;
            // "--tcp x" fails in toInt and leaves ok false. A trailing "--tcp" sets tcpPort to -1
            // with ok false. Both lead to the port error.
            tcpPort = value(&v) ? v.toInt(&ok) : -1;
            if (!ok || tcpPort < 0 || tcpPort > 65535)
                return bad(QStringLiteral("%1 needs a port 0..65535").arg(a));
            framing = a == QLatin1String("--mbtcp") ? TcpServer::Framing::Mbap : TcpServer::Framing::Rtu;
        } else if (a == QLatin1String("--listen")) {
            // QHostAddress does no name lookup, so a host name such as a DNS name parses as null
            // and is rejected.
            if (!value(&listen) || QHostAddress(listen).isNull())
                return bad(QStringLiteral("--listen needs an IP address"));
        } else if (a == QLatin1String("--link")) {
            if (!value(&link) || link.isEmpty())
                return bad(QStringLiteral("--link needs a path"));
        } else if (a == QLatin1String("--module")) {
            if (!value(&v))
                return bad(QStringLiteral("--module needs ADDRESS:MODEL"));
            QString error;
            auto m = moduleFromSpec(v, &error);
            // error holds whatever moduleFromSpec left in it, and bad() prints it with the usage
            // text.
            if (!m)
                return bad(error);
            bus.add(std::move(m));
            // Counted here, because the bus is not asked how many modules it holds.
            ++modules;
        } else if (a == QLatin1String("--latency")) {
            bool ok = false;
            const int ms = value(&v) ? v.toInt(&ok) : -1;
            if (!ok || ms < 0 || ms > 60000)
                return bad(QStringLiteral("--latency needs milliseconds 0..60000"));
            bus.setLatency(ms);
        } else if (a == QLatin1String("--pace")) {
            if (!value(&v))
                return bad(QStringLiteral("--pace needs BAUD or BAUD,P,D,S"));
            // A bare speed gets ",n,8,1" appended, so "9600" is parsed as "9600,n,8,1".
            const auto line = qv::LineSettings::parse(v.contains(QLatin1Char(',')) ? v : v + QStringLiteral(",n,8,1"));
            if (!line)
                return bad(QStringLiteral("bad line speed '%1' for --pace").arg(v));
            bus.setPacing(line->baud, qv::bitsPerByte(*line));
        } else if (a == QLatin1String("--fault")) {
            if (!value(&v))
                return bad(QStringLiteral("--fault needs NAME[:COUNT[:MS]]"));
            // "delay:5:200" gives the Delay fault for 5 replies with 200 ms. A bare "die" gives
            // count -1, which never counts down to zero in SimBus::shape and so affects every
            // reply, with the default 300 ms. Count 0 is accepted and injects nothing.
            const QStringList p = v.split(QLatin1Char(':'));
            const auto fault = faultFromName(p[0]);
            bool okCount = true, okMs = true;
            const int count = p.size() > 1 ? p[1].toInt(&okCount) : -1;
            const int ms = p.size() > 2 ? p[2].toInt(&okMs) : 300;
            if (!fault || p.size() > 3 || !okCount || !okMs || count < -1 || ms < 0)
                return bad(QStringLiteral("bad fault '%1'").arg(v));
            bus.setFault(*fault, count, ms);
        } else {
            return bad(QStringLiteral("unknown argument '%1'").arg(a));
        }
    }
    // tcpPort >= 0 stands for both --tcp and --mbtcp, so exactly one transport must be chosen.
    if (int(pty) + int(!device.isEmpty()) + int(tcpPort >= 0) != 1)
        return bad(QStringLiteral("give exactly one of --pty, --device PATH, --tcp PORT and --mbtcp PORT"));
    if (modules == 0)
        return bad(QStringLiteral("give at least one --module"));
    if (!link.isEmpty() && !pty)
        return bad(QStringLiteral("--link goes with --pty"));
    if (!listen.isEmpty() && tcpPort < 0)
        return bad(QStringLiteral("--listen goes with --tcp or --mbtcp"));
    if (listen.isEmpty())
        listen = QStringLiteral("127.0.0.1"); // a device server on loopback unless asked otherwise

    // Signals end the loop through a socket pair, never inside the handler.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sigPipe) != 0) {
        std::perror("qvsim: socketpair");
        return 1;
    }
    // The slot reads the byte back, so the notifier does not fire again, and then quits.
    QSocketNotifier sigNotifier(sigPipe[0], QSocketNotifier::Read);
    QObject::connect(&sigNotifier, &QSocketNotifier::activated, &app, [] {
        char c;
        [[maybe_unused]] const auto n = ::read(sigPipe[0], &c, 1);
        QCoreApplication::quit();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART makes system calls interrupted by these signals restart instead of failing with
    // EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // Ignoring SIGPIPE turns a write to a closed peer into an error return instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    bus.setIdleGap(50); // a request interrupted for 50 ms is abandoned
    if (tcpPort >= 0) {
        // The server lives only in this block, and app.exec() runs inside it, so the server
        // outlives the loop.
        TcpServer server(&bus, framing);
        server.setVerbose(verbose);
        QString error;
        if (!server.listen(QHostAddress(listen), quint16(tcpPort), &error)) {
            std::fprintf(stderr, "qvsim: %s\n", qPrintable(error));
            return 1;
        }
        // A dropped connection is the fault asked for; the server listens on.
        QObject::connect(&server, &TcpServer::closed, &app,
                         [](const QString &why) { std::fprintf(stderr, "qvsim: %s\n", qPrintable(why)); });
        // The address is printed only once listening has succeeded. The flush matters when stdout
        // is a pipe, because a waiting client reads this first line.
        std::printf("%s\n", qPrintable(server.url()));
        std::fflush(stdout);
        app.exec();
        return 0;
    }
    PtyServer server(&bus);
    server.setVerbose(verbose);
    QString error;
    if (pty ? !server.openPty(&error) : !server.openDevice(device, &error)) {
        std::fprintf(stderr, "qvsim: %s\n", qPrintable(error));
        return 1;
    }
    if (!link.isEmpty()) {
        // Any existing file at the link path is removed first, because QFile::link does not
        // replace an existing file.
        QFile::remove(link);
        if (!QFile::link(server.path(), link)) {
            std::fprintf(stderr, "qvsim: cannot link %s to %s\n", qPrintable(link), qPrintable(server.path()));
            return 1;
        }
    }
    int exitCode = 0;
    // exitCode is captured by reference; the slot runs inside app.exec(), before exitCode is
    // returned.
    QObject::connect(&server, &PtyServer::closed, &app, [&](const QString &why) {
        std::fprintf(stderr, "qvsim: %s\n", qPrintable(why));
        // A die fault is what was asked for; a vanished device is an error.
        exitCode = why.contains(QLatin1String("fault")) ? 0 : 1;
        QCoreApplication::quit();
    });

    std::printf("%s\n", qPrintable(server.path()));
    std::fflush(stdout);
    app.exec();
    server.close();
    // The link is removed only while it still points at this server's device, so a link replaced
    // in the meantime is left alone.
    if (!link.isEmpty() && QFileInfo(link).isSymLink() && QFileInfo(link).symLinkTarget() == server.path())
        QFile::remove(link);
    return exitCode;
}
