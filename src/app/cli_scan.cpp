#include "app/cli.h"
#include "app/port.h"
#include "bus/bus.h"
#include "bus/seriallink.h"
#include "discovery/scanner.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

namespace qv::cli {
namespace {
void err(const QString &s)
{
    std::fprintf(stderr, "%s\n", s.toLocal8Bit().constData());
    std::fflush(stderr);
}
} // namespace

int scan(const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Scans an address range for modules, one JSON object per module found."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Device path, ComN, or sim (built-in simulated bus)."),
                                  QStringLiteral("PORT"));
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("First address (default 0)."), QStringLiteral("A"),
                                  QStringLiteral("0"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("Last address (default 250)."), QStringLiteral("B"),
                                QStringLiteral("250"));
    const QCommandLineOption extended(QStringLiteral("extended"), QStringLiteral("Modules of the extended register block (identity at 0x00F0)."));
    const QCommandLineOption battery(QStringLiteral("battery"), QStringLiteral("Battery monitors (identity at 0x0203)."));
    const QCommandLineOption settings(QStringLiteral("settings"), QStringLiteral("Line settings (default 9600,n,8,1)."),
                                      QStringLiteral("BAUD,P,D,S"), QStringLiteral("9600,n,8,1"));
    const QCommandLineOption scale(QStringLiteral("time-scale"),
                                   QStringLiteral("Scales every wait and pause (default 1; below 1 for quick runs on the simulated bus)."),
                                   QStringLiteral("S"), QStringLiteral("1"));
    p.addOptions({help, port, from, to, extended, battery, settings, scale});
    const QString usage = QStringLiteral("usage: qvbench scan --port PORT [--from A] [--to B] [--extended] [--battery] "
                                         "[--settings 9600,n,8,1]");
    if (!p.parse(QStringList{QStringLiteral("qvbench scan")} + args)) {
        err(p.errorText());
        err(usage);
        return 2;
    }
    if (p.isSet(help)) {
        std::printf("%s\n", p.helpText().toLocal8Bit().constData());
        return 0;
    }
    if (!p.positionalArguments().isEmpty()) {
        err(QStringLiteral("unexpected argument: %1").arg(p.positionalArguments().first()));
        return 2;
    }
    if (!p.isSet(port)) {
        err(QStringLiteral("--port is required"));
        err(usage);
        return 2;
    }
    ScanOptions o;
    if (const QString e = checkScanRange(p.value(from), p.value(to), &o.from, &o.to); !e.isEmpty()) {
        err(e);
        return 2;
    }
    o.extended = p.isSet(extended);
    o.battery = p.isSet(battery);
    QString why;
    const auto line = LineSettings::parse(p.value(settings), &why);
    if (!line) {
        err(why);
        return 2;
    }
    bool scaleOk = false;
    const double s = p.value(scale).toDouble(&scaleOk);
    if (!scaleOk || s <= 0 || s > 100) {
        err(QStringLiteral("--time-scale must be a number above 0"));
        return 2;
    }

    Bus bus;
    bus.setTimeScale(s);
    Port thePort(&bus);
    thePort.setSimTimeScale(s);
    if (!thePort.select(p.value(port), &why) || !thePort.applyLine(*line, &why) || !bus.open()) {
        err(why.isEmpty() ? bus.lastError() : why);
        return 2;
    }

    Scanner scanner(bus, o);
    QEventLoop loop;
    int code = 0;
    QObject::connect(&scanner, &Scanner::found, &scanner, [](const ScanHit &h) {
        // One object per line, keys in the order scripts read them.
        auto str = [](const QString &s) {
            const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
            return a.mid(1, a.size() - 2); // the quoted, escaped string
        };
        const QByteArray out = "{\"address\":" + QByteArray::number(h.address) + ",\"model\":" + str(h.model)
                                + ",\"voltage\":" + QByteArray::number(h.voltage) + ",\"current\":"
                                + QByteArray::number(h.current) + ",\"row\":"
                                + QJsonDocument(QJsonArray::fromStringList(h.row)).toJson(QJsonDocument::Compact) + "}\n";
        std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
        std::fflush(stdout);
    });
    QObject::connect(&scanner, &Scanner::finished, &loop, [&](bool foundAny) {
        if (!foundAny) {
            err(QStringLiteral("没有找到模块,请查明原因!"));
            code = 1;
        }
        loop.quit();
    });
    QObject::connect(&scanner, &Scanner::failed, &loop, [&](const QString &message) {
        err(message);
        code = 2;
        loop.quit();
    });
    scanner.start();
    loop.exec();
    bus.close();
    return code;
}

} // namespace qv::cli
