#include "app/cli_common.h"
#include "core/port.h"
#include "bus/bus.h"
#include "bus/seriallink.h"
#include <cstdio>

namespace qv::cli {

void err(const QString &s)
{
    std::fprintf(stderr, "%s\n", s.toLocal8Bit().constData());
    std::fflush(stderr);
}

int parse(QCommandLineParser &p, const CommonOptions &c, const QString &name, const QStringList &args,
          const QString &usage, const QList<const QCommandLineOption *> &required)
{
    p.addOptions({c.help, c.port, c.settings, c.scale});
    if (!p.parse(QStringList{QStringLiteral("qvbench ") + name} + args)) {
        err(p.errorText());
        err(usage);
        return 2;
    }
    if (p.isSet(c.help)) {
        std::printf("%s\n", p.helpText().toLocal8Bit().constData());
        return 0;
    }
    if (!p.positionalArguments().isEmpty()) {
        err(QStringLiteral("unexpected argument: %1").arg(p.positionalArguments().first()));
        return 2;
    }
    QStringList missing;
    for (const QCommandLineOption *o : QList<const QCommandLineOption *>{&c.port} + required)
        if (!p.isSet(*o))
            missing << QStringLiteral("--") + o->names().constLast();
    if (!missing.isEmpty()) {
        err(missing.join(QStringLiteral(" and ")) + (missing.size() > 1 ? QStringLiteral(" are required") : QStringLiteral(" is required")));
        err(usage);
        return 2;
    }
    return -1;
}

QString openPort(const QCommandLineParser &p, const CommonOptions &c, Bus &bus, Port &port)
{
    QString why;
    const auto line = LineSettings::parse(p.value(c.settings), &why);
    if (!line)
        return why;
    bool ok = false;
    const double s = p.value(c.scale).toDouble(&ok);
    if (!ok || s <= 0 || s > 100)
        return QStringLiteral("--time-scale must be a number above 0");
    bus.setTimeScale(s);
    port.setSimTimeScale(s);
    if (!port.select(p.value(c.port), &why) || !port.applyLine(*line, &why))
        return why;
    if (!bus.open())
        return bus.lastError();
    return {};
}

} // namespace qv::cli
