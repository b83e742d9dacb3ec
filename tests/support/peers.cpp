/*
 * Starts and supervises the outside processes that the end-to-end tests talk to. Child owns a
 * QProcess, reads the first stdout line a peer prints as its readiness signal, and stops the
 * process on destruction. Each start function launches one peer and judges its success from what
 * that peer prints: a device path for qvsim, socat's stderr log plus the two links it creates, and
 * "ready" for the pymodbus server. missingPeers lets a test skip itself before any of these are
 * tried.
 */
#include "peers.h"
#include "fixture.h"
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qv::test {

// Separate channels keep stderr out of the stdout line that firstLine() parses.
Child::Child() { p.setProcessChannelMode(QProcess::SeparateChannels); }

Child::~Child()
{
    if (p.state() == QProcess::NotRunning)
        return;
    // A graceful stop is tried first, with up to 3 s for each of the TERM and KILL steps.
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

QString Child::firstLine(int timeoutMs)
{
    while (!p.canReadLine())
        if (!p.waitForReadyRead(timeoutMs))
            return {};
    return QString::fromLocal8Bit(p.readLine()).trimmed();
}

QString startQvsim(Child &sim, const QStringList &modules, const QStringList &options)
{
    QStringList args{QStringLiteral("--pty")};
    for (const QString &m : modules)
        args << QStringLiteral("--module") << m;
    sim.p.start(qvsimPath(), args + options);
    const QString device = sim.firstLine();
    // Only an absolute path counts as a device, so an error message printed instead is rejected.
    return device.startsWith(QLatin1Char('/')) ? device : QString();
}

bool startPtyPair(Child &socat, const QString &dir)
{
    // The two -d flags raise socat's logging enough for it to report "starting data transfer loop"
    // on stderr.
    socat.p.start(QStandardPaths::findExecutable(QStringLiteral("socat")),
                  {QStringLiteral("-d"), QStringLiteral("-d"), QStringLiteral("pty,raw,echo=0,link=%1/ttyA").arg(dir),
                   QStringLiteral("pty,raw,echo=0,link=%1/ttyB").arg(dir)});
    QByteArray log;
    const bool started = waitUntil(
        [&] {
            // readAllStandardError() consumes what it returns, so the log is accumulated across
            // polls. The wait also ends early if socat exits.
            log += socat.p.readAllStandardError();
            return log.contains("starting data transfer loop") || socat.p.state() == QProcess::NotRunning;
        },
        20000);
    // socat may exit before it logs, so a finished wait alone is not success: the log line and
    // both links must also be present.
    return started && log.contains("starting data transfer loop") && QFileInfo::exists(dir + QStringLiteral("/ttyA"))
        && QFileInfo::exists(dir + QStringLiteral("/ttyB"));
}

bool startPymodbus(Child &server, const QString &device, int address, const QStringList &presets)
{
    const QString script = QDir(sourceDir()).filePath(QStringLiteral("tests/interop/pymodbus_server.py"));
    server.p.start(QStringLiteral("/usr/bin/python3"), QStringList{script, device, QString::number(address)} + presets);
    if (server.firstLine() == QLatin1String("ready"))
        return true;
    // The short wait gives the server time to write its error before stderr is read.
    server.p.waitForFinished(1000);
    qWarning("pymodbus server did not start: %s", server.p.readAllStandardError().constData());
    return false;
}

quint16 startPymodbusTcp(Child &server, int unit, const QStringList &presets)
{
    const QString script = QDir(sourceDir()).filePath(QStringLiteral("tests/interop/pymodbus_server.py"));
    server.p.start(QStringLiteral("/usr/bin/python3"), QStringList{script, QStringLiteral("tcp"), QString::number(unit)} + presets);
    const QString line = server.firstLine();
    if (line.startsWith(QLatin1String("ready ")))
        return static_cast<quint16>(line.mid(6).toUInt());
    server.p.waitForFinished(1000);
    qWarning("pymodbus server did not start: %s", server.p.readAllStandardError().constData());
    return 0;
}

QString missingPeers()
{
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        return QStringLiteral("socat is not installed");
    // execute() returns the interpreter's exit status, and a negative value if it cannot run at
    // all. Any nonzero result is treated as a missing module.
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import pymodbus")}) != 0)
        return QStringLiteral("pymodbus is not installed for /usr/bin/python3");
    return {};
}

} // namespace qv::test
