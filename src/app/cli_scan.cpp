#include "app/cli.h"
#include "app/cli_common.h"
#include "core/port.h"
#include "bus/bus.h"
#include "discovery/scanner.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

namespace qv::cli {

int scan(const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Scans an address range for modules, one JSON object per module found."));
    const CommonOptions c;
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("First address (default 0)."), QStringLiteral("A"),
                                  QStringLiteral("0"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("Last address (default 250)."), QStringLiteral("B"),
                                QStringLiteral("250"));
    const QCommandLineOption extended(QStringLiteral("extended"), QStringLiteral("Modules of the extended register block (identity at 0x00F0)."));
    const QCommandLineOption battery(QStringLiteral("battery"), QStringLiteral("Battery monitors (identity at 0x0203)."));
    p.addOptions({from, to, extended, battery});
    const QString usage = QStringLiteral("usage: qvbench scan --port PORT [--from A] [--to B] [--extended] [--battery] "
                                         "[--settings 9600,n,8,1]");
    if (const int code = parse(p, c, QStringLiteral("scan"), args, usage, {}); code >= 0)
        return code;
    ScanOptions o;
    if (const QString e = checkScanRange(p.value(from), p.value(to), &o.from, &o.to); !e.isEmpty()) {
        err(e);
        return 2;
    }
    o.extended = p.isSet(extended);
    o.battery = p.isSet(battery);
    Bus bus;
    Port thePort(&bus);
    if (const QString why = openPort(p, c, bus, thePort); !why.isEmpty()) {
        err(why);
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
