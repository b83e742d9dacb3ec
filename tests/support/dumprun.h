#pragma once
// Runs `qvbench dump` as a process and reads its JSON.
#include <QJsonObject>
#include <QString>
#include <QList>
#include <QStringList>

namespace qv::test {

struct Dump {
    int code = -1; // -1: the process did not finish in time
    QJsonObject json;
    QString err;
    QJsonObject control(const QString &name) const { return json.value(QStringLiteral("controls")).toObject().value(name).toObject(); }
    QString text(const QString &name) const { return control(name).value(QStringLiteral("text")).toString(); }
};

// `qvbench dump ARGS` off screen; its exit status, stderr and JSON.
Dump dump(const QStringList &args, int timeoutMs = 60000);

// The controls of `qvbench dump ARGS`; empty, with its stderr in *err, when it failed.
QJsonObject dumpControls(const QStringList &args, QString *err);

// Two dumps after two poll ticks each: the module at ADDRESS of the demonstration bus, and MODEL
// served alone at address 1 by qvsim on a pseudo-terminal. Empty, with why, when qvsim will not start.
QList<Dump> dumpBuiltInAndPty(int address, const QString &model, QString *why);

// A dump after two poll ticks of address 1 on an independent pymodbus server holding REGISTERS
// ("START=V1,V2,...") behind a socat pair; why tells when a peer will not start.
Dump dumpAgainstPymodbus(const QStringList &registers, QString *why);

// The addresses `qvbench scan --port PORT --from 4 --to 8` lists (a negative entry: its exit
// status when it was not 0; -1: it did not finish).
QList<int> scannedAddresses(const QString &port);

} // namespace qv::test
