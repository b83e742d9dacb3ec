/*
 * Maps the operator's port choice to a link on the bus and keeps that link matched to the line
 * settings. The static helpers turn a spec into a device name, a label or a validity check without
 * touching the bus. select() builds a new link through makeLink() only when the choice changes or
 * the bus has no link, and makeLink() applies the stored line settings to each new serial link.
 * applyLine() checks and applies settings on a serial link before storing them, and changed()
 * follows a new choice or new settings.
 */
#include "core/port.h"
#include "bus/bus.h"
#include "bus/mbtcplink.h"
#include "bus/tcplink.h"
#include "base/tr.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>

namespace qv {

Port::Port(Bus *bus, QObject *parent) : QObject(parent), m_bus(bus) {}
Port::~Port() = default;

int Port::comNumber(const QString &spec)
{
    // One to three digits are accepted, so "Com0" gives 0, the same as no match, and "com007"
    // gives 7.
    static const QRegularExpression re(QStringLiteral("^com([0-9]{1,3})$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(spec.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString Port::deviceFor(const QString &spec)
{
    if (spec == simName())
        return QvTr::tr("内置模拟总线");
    if (const int n = comNumber(spec)) {
#ifdef Q_OS_WIN
        return QStringLiteral("COM%1").arg(n);
#else
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
    }
    return spec.trimmed();
}

QString Port::label(const QString &spec)
{
    const int n = comNumber(spec);
    return n ? QString::number(n) : spec.trimmed();
}

QString Port::baudText(const QString &settings)
{
    // The settings string ends in ",p,d,s" (six characters) or ",p,d,1.5" (eight).
    const int tail = settings.contains(QLatin1Char('.')) ? 8 : 6;
    // A string shorter than its tail gives an empty string rather than a negative count:
    // "9600,n,8,1" loses 6 characters and gives "9600".
    return settings.left(std::max<qsizetype>(0, settings.size() - tail));
}

bool Port::exists(const QString &spec, QString *error)
{
    const QString s = spec.trimmed();
    if (s == simName())
        return true;
    if (NetLink::isTcp(s))
        return NetLink::parse(s, error).has_value();
    const QString dev = deviceFor(s);
    bool found = false;
#ifdef Q_OS_WIN
    for (const QSerialPortInfo &i : QSerialPortInfo::availablePorts())
        if (i.portName().compare(dev, Qt::CaseInsensitive) == 0 || i.systemLocation().compare(dev, Qt::CaseInsensitive) == 0)
            found = true;
#else
    // Outside Windows any choice counts as present when the file it names exists.
    found = !s.isEmpty() && QFileInfo::exists(dev);
#endif
    if (!found && error)
        *error = s.isEmpty() ? QvTr::tr("请选择或输入串口")
                             : QvTr::tr("串口 %1 不存在").arg(comNumber(s) ? QStringLiteral("%1（%2）").arg(s, dev) : dev);
    return found;
}

void Port::setSimulator(LinkMaker make)
{
    m_simulator = std::move(make);
    // The bus is relinked only when "sim" is the current choice; otherwise the maker is kept for a
    // later select().
    if (m_spec == simName() && m_simulator)
        m_bus->setLink(makeLink(m_spec));
}

std::unique_ptr<Link> Port::makeLink(const QString &spec)
{
    // This is reached only with a simulator set: select() refuses "sim" without one, and
    // setSimulator() checks before calling.
    if (spec == simName())
        return m_simulator();
    if (const auto a = NetLink::parse(spec)) {
        if (a->framing == NetLink::Framing::Mbap)
            return std::make_unique<MbtcpLink>(*a);
        return std::make_unique<TcpLink>(*a);
    }
    auto l = std::make_unique<SerialLink>(deviceFor(spec));
    // Messages name the port as the operator chose it, and the device a "ComN" stands for.
    if (comNumber(spec))
        l->setShownName(QStringLiteral("%1（%2）").arg(spec.trimmed(), deviceFor(spec)));
    l->apply(m_line);
    return l;
}

bool Port::select(const QString &spec, QString *error)
{
    const QString s = spec.trimmed();
    if (s.isEmpty()) {
        if (error)
            *error = QvTr::tr("请选择或输入串口");
        return false;
    }
    // A TCP spec that does not parse fails here with the parser's reason in `error`.
    if (NetLink::isTcp(s) && !NetLink::parse(s, error))
        return false;
    if (s == simName() && !m_simulator) {
        if (error)
            *error = QvTr::tr("串口 %1 不存在").arg(deviceFor(s));
        return false;
    }
    // Choosing the current spec again keeps the existing link and emits nothing, as long as the
    // bus still has a link.
    if (s == m_spec && m_bus->link())
        return true;
    // The link is made and handed to the bus before the spec is stored, so m_spec names what the
    // bus holds.
    m_bus->setLink(makeLink(s));
    m_spec = s;
    emit changed();
    return true;
}

QString Port::unsupported(const LineSettings &line)
{
    if (line.dataBits < 5 || line.dataBits > 8)
        return QvTr::tr("串口不支持%1位数据位，请选择5、6、7或8位数据位。").arg(line.dataBits);
    if (line.flow == 3)
        return QvTr::tr("串口不支持流控制“Xon/RTS”(不能同时使用Xon/Xoff和RTS)，请选择None、Xon/Xoff或RTS。");
    if (line.flow < 0 || line.flow > 3)
        return QvTr::tr("无效的流控制：%1").arg(line.flow);
#ifndef Q_OS_WIN
    if (line.stopBits == QLatin1String("1.5"))
        return QvTr::tr("本机串口不支持1.5位停止位，请选择1或2位停止位。");
#endif
    return {};
}

bool Port::applyLine(const LineSettings &line, QString *error)
{
    // For TCP and simulated links the settings are stored without any check.
    if (auto *serial = qobject_cast<SerialLink *>(m_bus->link())) {
        if (const QString why = unsupported(line); !why.isEmpty()) {
            if (error)
                *error = why;
            return false;
        }
        if (!serial->apply(line)) {
            if (error)
                *error = serial->errorString();
            return false;
        }
    }
    // changed() goes out only when the settings text or the flow code differs; the new settings
    // are stored either way.
    const bool same = line.text() == m_line.text() && line.flow == m_line.flow;
    m_line = line;
    if (!same)
        emit changed();
    return true;
}

} // namespace qv
