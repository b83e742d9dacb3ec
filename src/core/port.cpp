#include "core/port.h"
#include "bus/bus.h"
#include "sim/simbus.h"
#include "sim/simlink.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>

namespace qv {

Port::Port(Bus *bus, QObject *parent) : QObject(parent), m_bus(bus) {}
Port::~Port() = default;

int Port::comNumber(const QString &spec)
{
    static const QRegularExpression re(QStringLiteral("^com([0-9]{1,3})$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(spec.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString Port::deviceFor(const QString &spec)
{
    if (spec == simName())
        return QStringLiteral("内置模拟总线");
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
    return settings.left(std::max<qsizetype>(0, settings.size() - tail));
}

bool Port::exists(const QString &spec, QString *error)
{
    const QString s = spec.trimmed();
    if (s == simName())
        return true;
    const QString dev = deviceFor(s);
    bool found = false;
#ifdef Q_OS_WIN
    for (const QSerialPortInfo &i : QSerialPortInfo::availablePorts())
        if (i.portName().compare(dev, Qt::CaseInsensitive) == 0 || i.systemLocation().compare(dev, Qt::CaseInsensitive) == 0)
            found = true;
#else
    found = !s.isEmpty() && QFileInfo::exists(dev);
#endif
    if (!found && error)
        *error = s.isEmpty() ? QStringLiteral("请选择或输入串口") : QStringLiteral("串口 %1 不存在").arg(dev);
    return found;
}

sim::SimBus *Port::simBus()
{
    if (!m_sim) {
        m_ownSim = std::make_unique<sim::SimBus>();
        m_ownSim->setLatency(10);
        sim::populateDemo(*m_ownSim);
        m_sim = m_ownSim.get();
    }
    return m_sim;
}

void Port::setSimBus(sim::SimBus *bus)
{
    m_sim = bus;
    if (m_spec == simName())
        m_bus->setLink(makeLink(m_spec));
}

std::unique_ptr<Link> Port::makeLink(const QString &spec)
{
    if (spec == simName()) {
        auto l = std::make_unique<sim::SimLink>(simBus());
        l->setTimeScale(m_simScale);
        return l;
    }
    auto l = std::make_unique<SerialLink>(deviceFor(spec));
    l->apply(m_line);
    return l;
}

bool Port::select(const QString &spec, QString *error)
{
    const QString s = spec.trimmed();
    if (s.isEmpty()) {
        if (error)
            *error = QStringLiteral("请选择或输入串口");
        return false;
    }
    if (s == m_spec && m_bus->link())
        return true;
    m_bus->setLink(makeLink(s));
    m_spec = s;
    return true;
}

bool Port::applyLine(const LineSettings &line, QString *error)
{
    if (auto *serial = qobject_cast<SerialLink *>(m_bus->link())) {
        if (!serial->apply(line)) {
            if (error)
                *error = serial->errorString();
            return false;
        }
    }
    m_line = line;
    return true;
}

} // namespace qv
