/*
 * Runs the qvbench binary as a child process in its dump or scan mode and turns what it prints
 * into values a test can check. dump() is the single launcher that the three other dump helpers
 * build on: it sets the offscreen platform, waits, and collects the exit code, stderr and stdout
 * JSON. The wrappers first start the peers a run needs (qvsim, or socat plus a pymodbus server)
 * and keep them alive in local Child objects until the dump returns. scannedAddresses reads one
 * JSON object per output line instead of one document.
 */
#include "dumprun.h"
#include "fixture.h"
#include "peers.h"
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace qv::test {

Dump dump(const QStringList &args, int timeoutMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the tool build its windows with no display attached.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(qvbenchPath(), QStringList{QStringLiteral("dump")} + args);
    Dump d;
    // On a timeout d keeps code -1, which the callers read as "did not finish".
    if (!p.waitForFinished(timeoutMs))
        return d;
    d.code = p.exitCode();
    d.err = QString::fromLocal8Bit(p.readAllStandardError());
    d.json = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    return d;
}

QJsonObject dumpControls(const QStringList &args, QString *err)
{
    const Dump d = dump(args);
    if (d.code != 0) {
        *err = d.code < 0 ? QStringLiteral("qvbench dump did not finish") : d.err;
        return {};
    }
    return d.json.value(QStringLiteral("controls")).toObject();
}

QList<Dump> dumpBuiltInAndPty(int address, const QString &model, QString *why)
{
    const QStringList twoTicks{QStringLiteral("--ticks"), QStringLiteral("2")};
    const QStringList builtIn{QStringLiteral("--port"), QStringLiteral("sim"), QStringLiteral("--time-scale"), QStringLiteral("0.01"),
                              QStringLiteral("--address"), QString::number(address)};
    Child sim;
    // sim stays in scope until both dumps in the return statement have run, and its destructor
    // then stops qvsim.
    const QString device = startQvsim(sim, {QStringLiteral("1:") + model});
    if (device.isEmpty()) {
        *why = QStringLiteral("qvsim would not start: ") + QString::fromLocal8Bit(sim.p.readAllStandardError());
        return {};
    }
    // A braced list evaluates left to right, so the built-in bus is dumped before the
    // pseudo-terminal.
    return {dump(builtIn + twoTicks), dump(QStringList{QStringLiteral("--port"), device, QStringLiteral("--address"), QStringLiteral("1")} + twoTicks)};
}

Dump dumpAgainstPymodbus(const QStringList &registers, QString *why)
{
    QTemporaryDir dir;
    // These are declared after dir, so they are destroyed first and stop the server and socat
    // before the temporary folder is removed.
    Child socat, server;
    if (!startPtyPair(socat, dir.path())) {
        *why = QStringLiteral("socat would not join two pseudo-terminals");
        return {};
    }
    if (!startPymodbus(server, dir.filePath(QStringLiteral("ttyA")), 1, registers)) {
        *why = QStringLiteral("the pymodbus server would not start: ") + QString::fromLocal8Bit(server.p.readAllStandardError());
        return {};
    }
    return dump({QStringLiteral("--port"), dir.filePath(QStringLiteral("ttyB")), QStringLiteral("--address"), QStringLiteral("1"),
                 QStringLiteral("--ticks"), QStringLiteral("2")});
}

QList<int> scannedAddresses(const QString &port)
{
    QProcess p;
    p.start(qvbenchPath(), {"scan", "--port", port, "--from", "4", "--to", "8"});
    // On a timeout the scan is killed and reaped, and the result is only {-1}.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {-1};
    }
    QList<int> found;
    // Each non-empty line is a JSON object, and its "address" field is collected. A line that does
    // not parse gives 0.
    for (const QByteArray &l : p.readAllStandardOutput().split('\n'))
        if (!l.trimmed().isEmpty())
            found << QJsonDocument::fromJson(l).object().value("address").toInt();
    // A failing status is appended negated. For example, addresses 5 and 7 with exit status 2 give
    // {5, 7, -2}.
    if (p.exitCode() != 0)
        found << -p.exitCode();
    return found;
}

} // namespace qv::test
