/*
 * Scans a range of bus addresses for modules without a window and prints one JSON line for each
 * module found. scan() checks the range and the fast-search options, then opens the port. For a
 * fast search it derives the per-address wait limit from the port's line settings and the margin.
 * A Scanner then runs inside a RunLoop: found writes a line as each module answers, and finished
 * or failed sets the exit status and stops the loop.
 */
#include "app/cli.h"
#include "app/cli_common.h"
#include "core/port.h"
#include "bus/bus.h"
#include "discovery/scanner.h"
#include "base/tr.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>

namespace qv::cli {

int scan(const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QvTr::tr("不打开窗口扫描地址范围内的模块，每找到一个模块输出一行 JSON。"));
    const CommonOptions c;
    const QCommandLineOption from(QStringLiteral("from"), QvTr::tr("起始地址（默认 0）。"), QStringLiteral("A"),
                                  QStringLiteral("0"));
    const QCommandLineOption to(QStringLiteral("to"), QvTr::tr("结束地址（默认 250）。"), QStringLiteral("B"),
                                QStringLiteral("250"));
    const QCommandLineOption extended(QStringLiteral("extended"), QvTr::tr("扩展寄存器区的模块（身份信息在 0x00F0）。"));
    const QCommandLineOption battery(QStringLiteral("battery"), QvTr::tr("电池监测模块（身份信息在 0x0203）。"));
    const QCommandLineOption fast(QStringLiteral("fast"),
                                  QvTr::tr("快速搜索：连续询问各地址，每个地址只等待应答在当前波特率下的传输时间加余量。"));
    const QCommandLineOption retries(QStringLiteral("retries"), QvTr::tr("快速搜索时无应答的地址重试次数（默认 0，最多 %1）。")
                                                                     .arg(FastScan::kMaxRetries),
                                     QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption margin(QStringLiteral("margin"),
                                    QvTr::tr("快速搜索时传输时间之外的等待余量，毫秒（默认 %1）。").arg(FastScan::kDefaultMarginMs),
                                    QStringLiteral("MS"), QString::number(FastScan::kDefaultMarginMs));
    p.addOptions({from, to, extended, battery});
    p.addOptions({fast, retries, margin});
    const QString usage = QvTr::tr("用法：qvbench scan --port PORT [--from A] [--to B] [--extended] [--battery] "
                                         "[--settings 9600,n,8,1] [--fast [--retries N] [--margin MS]]");
    if (const int code = parse(p, c, QStringLiteral("scan"), args, usage, {}); code >= 0)
        return code;
    ScanOptions o;
    // checkScanRange returns an error text, which is empty when the range is accepted.
    if (const QString e = checkScanRange(p.value(from), p.value(to), &o.from, &o.to); !e.isEmpty()) {
        err(e);
        return 2;
    }
    o.extended = p.isSet(extended);
    o.battery = p.isSet(battery);
    FastScan fastScan;
    // Giving --retries or --margin without --fast is refused, even when the value equals the
    // default.
    if ((p.isSet(retries) || p.isSet(margin)) && !p.isSet(fast)) {
        err(QvTr::tr("--retries 和 --margin 只用于 --fast"));
        return 2;
    }
    // When --retries or --margin is absent, its default (0 or kDefaultMarginMs) is what gets
    // checked here.
    if (p.isSet(fast)) {
        bool ok = false;
        fastScan.retries = p.value(retries).toInt(&ok);
        if (!ok || fastScan.retries < 0 || fastScan.retries > FastScan::kMaxRetries) {
            err(QvTr::tr("重试次数应为 0～%1：%2").arg(FastScan::kMaxRetries).arg(p.value(retries)));
            return 2;
        }
        fastScan.marginMs = p.value(margin).toInt(&ok);
        if (!ok || fastScan.marginMs < 0 || fastScan.marginMs > FastScan::kMaxMarginMs) {
            err(QvTr::tr("余量应为 0～%1 毫秒：%2").arg(FastScan::kMaxMarginMs).arg(p.value(margin)));
            return 2;
        }
        fastScan.on = true;
    }
    Bus bus;
    bus.setReconnect(false); // a network link that drops ends the scan: the addresses after it would go unasked
    Port thePort(&bus);
    if (const QString why = openPort(p, c, bus, thePort); !why.isEmpty()) {
        err(why);
        return 2;
    }

    // The limit depends on the line's speed, so it is computed only after openPort has applied the
    // settings.
    if (fastScan.on) {
        o.fastLimitMs = fastProbeLimitMs(thePort.line(), fastScan.marginMs);
        o.retries = fastScan.retries;
    }
    Scanner scanner(bus, o);
    RunLoop loop;
    int code = 0;
    // Lines are written as each hit arrives, not after the scan ends; using the scanner as context
    // ties the connection to its lifetime.
    QObject::connect(&scanner, &Scanner::found, &scanner, [](const ScanHit &h) {
        // One object per line, keys in the order scripts read them.
        out("{\"address\":" + QByteArray::number(h.address) + ",\"model\":" + jsonString(h.model) + ",\"voltage\":"
            + QByteArray::number(h.voltage) + ",\"current\":" + QByteArray::number(h.current)
            + ",\"row\":" + json(QJsonArray::fromStringList(h.row)) + "}\n");
    });
    // Finishing without a hit gives status 1, otherwise the status stays 0.
    QObject::connect(&scanner, &Scanner::finished, loop.context(), [&](bool foundAny) {
        if (!foundAny) {
            err(QvTr::tr("没有找到模块,请查明原因!"));
            code = 1;
        }
        loop.finish();
    });
    // A scanner failure gives status 2 even when modules were already found and printed.
    QObject::connect(&scanner, &Scanner::failed, loop.context(), [&](const QString &message) {
        err(message);
        code = 2;
        loop.finish();
    });
    scanner.start();
    loop.exec();
    bus.close();
    return code;
}

} // namespace qv::cli
