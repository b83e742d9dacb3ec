#pragma once
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace qv {
class Bus;
class Port;
} // namespace qv

namespace qv::cli {

// Writes one line to standard error.
void err(const QString &s);

// The options every headless subcommand shares: --help, --port, --settings, --time-scale.
struct CommonOptions {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help.")};
    QCommandLineOption port{QStringLiteral("port"), QStringLiteral("Device path, ComN, or sim (built-in simulated bus)."),
                            QStringLiteral("PORT")};
    QCommandLineOption settings{QStringLiteral("settings"), QStringLiteral("Line settings (default 9600,n,8,1)."),
                                QStringLiteral("BAUD,P,D,S"), QStringLiteral("9600,n,8,1")};
    QCommandLineOption scale{QStringLiteral("time-scale"),
                             QStringLiteral("Scales every wait and pause (default 1; below 1 for quick runs on the simulated bus)."),
                             QStringLiteral("S"), QStringLiteral("1")};
};

// Parses a subcommand's arguments with the common options added. Returns -1 to go on, or the
// exit code to stop with: 0 after --help, 2 after a refusal (already reported with the usage).
int parse(QCommandLineParser &p, const CommonOptions &c, const QString &name, const QStringList &args,
          const QString &usage, const QList<const QCommandLineOption *> &required);

// Selects the port, applies the line settings and time scale and opens it. Returns an empty
// string, or why it could not be opened.
QString openPort(const QCommandLineParser &p, const CommonOptions &c, Bus &bus, Port &port);

} // namespace qv::cli
