#include "app/cli_common.h"
#include "bus/bus.h"
#include "bus/seriallink.h"
#include "core/port.h"
#include "core/tr.h"
#include <QJsonDocument>
#include <cstdio>

namespace qv::cli {

void err(const QString &s)
{
    std::fprintf(stderr, "%s\n", s.toLocal8Bit().constData());
    std::fflush(stderr);
}

void out(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

namespace {

void escapeUnit(QByteArray &o, char16_t u)
{
    static const char digits[] = "0123456789abcdef";
    o += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        o += digits[(u >> shift) & 0xF];
}

void write(QByteArray &o, const QJsonValue &v);

void write(QByteArray &o, const QJsonArray &a)
{
    o += '[';
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (i > 0)
            o += ',';
        write(o, a.at(i));
    }
    o += ']';
}

void write(QByteArray &o, const QJsonObject &obj)
{
    o += '{';
    for (auto it = obj.constBegin(); it != obj.constEnd(); ++it) {
        if (it != obj.constBegin())
            o += ',';
        o += jsonString(it.key());
        o += ':';
        write(o, it.value());
    }
    o += '}';
}

void write(QByteArray &o, const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool: o += v.toBool() ? "true" : "false"; break;
    case QJsonValue::Double: {
        // Qt's own number form (shortest text that reads back the same value).
        const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
        o += a.mid(1, a.size() - 2);
        break;
    }
    case QJsonValue::String: o += jsonString(v.toString()); break;
    case QJsonValue::Array: write(o, v.toArray()); break;
    case QJsonValue::Object: write(o, v.toObject()); break;
    case QJsonValue::Null:
    case QJsonValue::Undefined: o += "null"; break;
    }
}

} // namespace

QByteArray jsonString(const QString &s)
{
    QByteArray o;
    o.reserve(s.size() + 2);
    o += '"';
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        switch (c.unicode()) {
        case u'"': o += "\\\""; continue;
        case u'\\': o += "\\\\"; continue;
        case u'\b': o += "\\b"; continue;
        case u'\f': o += "\\f"; continue;
        case u'\n': o += "\\n"; continue;
        case u'\r': o += "\\r"; continue;
        case u'\t': o += "\\t"; continue;
        default: break;
        }
        // One code point: a surrogate pair counts as one, an unpaired surrogate stands alone.
        qsizetype n = 1;
        char32_t cp = c.unicode();
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, s.at(i + 1));
            n = 2;
        }
        if (QChar::isPrint(cp) && cp != 0x2028 && cp != 0x2029) {
            o += QStringView(s).mid(i, n).toUtf8();
        } else {
            for (qsizetype k = 0; k < n; ++k)
                escapeUnit(o, s.at(i + k).unicode());
        }
        i += n - 1;
    }
    o += '"';
    return o;
}

QByteArray json(const QJsonObject &o)
{
    QByteArray a;
    write(a, o);
    return a;
}

QByteArray json(const QJsonArray &arr)
{
    QByteArray a;
    write(a, arr);
    return a;
}

int parse(QCommandLineParser &p, const CommonOptions &c, const QString &name, const QStringList &args,
          const QString &usage, const QList<const QCommandLineOption *> &required)
{
    p.addOptions({c.help, c.port, c.settings, c.scale, c.lang});
    if (!p.parse(QStringList{QStringLiteral("qvbench ") + name} + args)) {
        err(p.errorText());
        err(usage);
        return 2;
    }
    if (p.isSet(c.help)) {
        // The parser heads its help with the program's own name; the subcommand's usage line
        // takes that place.
        const QString text = p.helpText();
        out((usage + text.mid(text.indexOf(QLatin1Char('\n')))).toLocal8Bit() + '\n');
        return 0;
    }
    if (!p.positionalArguments().isEmpty()) {
        err(QvTr::tr("多余的参数：%1").arg(p.positionalArguments().first()));
        err(usage);
        return 2;
    }
    QStringList missing;
    for (const QCommandLineOption *o : QList<const QCommandLineOption *>{&c.port} + required)
        if (!p.isSet(*o))
            missing << QStringLiteral("--") + o->names().constLast();
    if (!missing.isEmpty()) {
        err(QvTr::tr("缺少选项 %1").arg(missing.join(QvTr::tr("、"))));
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
        return QvTr::tr("--time-scale 应为大于 0、不大于 100 的数");
    bus.setTimeScale(s);
    port.setSimTimeScale(s);
    if (!port.select(p.value(c.port), &why) || !port.applyLine(*line, &why))
        return why;
    if (!bus.open())
        return bus.lastError();
    return {};
}

} // namespace qv::cli
