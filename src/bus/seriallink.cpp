#include "bus/seriallink.h"
#include "bus/portaccess.h"
#include "bus/wiretime.h"
#include "base/tr.h"
#include <QFileInfo>
#include <QStringList>
#include <QHash>
#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace qv {

QString LineSettings::text() const
{
    return QStringLiteral("%1,%2,%3,%4").arg(baud).arg(QChar::fromLatin1(parity)).arg(dataBits).arg(stopBits);
}

std::optional<LineSettings> LineSettings::parse(const QString &text, QString *error)
{
    const QStringList p = text.split(QLatin1Char(','));
    auto fail = [&](const QString &why) -> std::optional<LineSettings> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (p.size() != 4)
        return fail(QvTr::tr("串口设置“%1”格式无效，应为 波特率,校验,数据位,停止位").arg(text));
    LineSettings s;
    bool ok = false;
    s.baud = p[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return fail(QvTr::tr("无效的波特率：%1").arg(p[0]));
    const QString par = p[1].trimmed().toLower();
    if (par.size() != 1 || !QStringLiteral("eonms").contains(par))
        return fail(QvTr::tr("无效的校验方式：“%1”").arg(p[1]));
    s.parity = par[0].toLatin1();
    s.dataBits = p[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 4 || s.dataBits > 8)
        return fail(QvTr::tr("无效的数据位：%1").arg(p[2]));
    s.stopBits = p[3].trimmed();
    if (s.stopBits != QLatin1String("1") && s.stopBits != QLatin1String("1.5") && s.stopBits != QLatin1String("2"))
        return fail(QvTr::tr("无效的停止位：%1").arg(p[3]));
    return s;
}

SerialLink::SerialLink(const QString &device, QObject *parent) : Link(parent), m_device(device), m_name(device)
{
    m_port.setPortName(device);
    connect(&m_port, &QSerialPort::readyRead, this, &Link::readyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialLink::onError);
    apply(m_settings);
}

SerialLink::~SerialLink()
{
    m_port.disconnect(this);
    if (m_port.isOpen())
        m_port.close();
}

bool SerialLink::apply(const LineSettings &s)
{
    static const QHash<char, QSerialPort::Parity> parities{
        {'n', QSerialPort::NoParity}, {'e', QSerialPort::EvenParity}, {'o', QSerialPort::OddParity},
        {'m', QSerialPort::MarkParity}, {'s', QSerialPort::SpaceParity}};
    const auto stop = s.stopBits == QLatin1String("2")     ? QSerialPort::TwoStop
                      : s.stopBits == QLatin1String("1.5") ? QSerialPort::OneAndHalfStop
                                                          : QSerialPort::OneStop;
    const auto flow = (s.flow == 1 || s.flow == 3) ? QSerialPort::SoftwareControl
                      : s.flow == 2                ? QSerialPort::HardwareControl
                                                   : QSerialPort::NoFlowControl;
    const bool ok = m_port.setBaudRate(s.baud) && m_port.setParity(parities.value(s.parity, QSerialPort::NoParity))
                    && m_port.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits)) && m_port.setStopBits(stop)
                    && m_port.setFlowControl(flow);
    if (!ok) {
        // A pseudo-terminal refuses some line controls; only a refusal of a real port is fatal.
        if (m_port.error() != QSerialPort::UnsupportedOperationError) {
            m_error = m_port.errorString();
            m_port.clearError();
            return false;
        }
        m_port.clearError();
    }
    m_settings = s;
    return true;
}

namespace {

// The operator's reading of why a port would not open; `name` as the operator knows the port.
QString openFailure(const QSerialPort &port, const QString &name, const QString &device)
{
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
        return QvTr::tr("串口 %1 不存在，请检查串口号或设备路径").arg(name);
    case QSerialPort::PermissionError:
        // On Linux, a device the user may not open names its group and the remedy.
        if (const QString why = permissionDenied(device); !why.isEmpty())
            return why;
        return QvTr::tr("串口 %1 已被其他程序占用或没有访问权限").arg(name);
    default:
        return QvTr::tr("无法打开串口 %1：%2").arg(name, port.errorString());
    }
}

} // namespace

bool SerialLink::open()
{
    if (m_port.isOpen())
        return true;
    m_error.clear();
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_error = openFailure(m_port, m_name, m_device);
        m_port.clearError();
        return false;
    }
    if (!apply(m_settings)) {
        const QString why = m_error;
        m_port.close();
        m_error = QvTr::tr("串口 %1 不接受设置 %2：%3").arg(m_name, m_settings.text(), why);
        return false;
    }
    m_port.clear();
    return true;
}

void SerialLink::close()
{
    if (m_port.isOpen())
        m_port.close();
}

bool SerialLink::isOpen() const { return m_port.isOpen(); }

void SerialLink::write(const QByteArray &bytes)
{
    if (!m_port.isOpen())
        return;
    qsizetype done = 0;
#ifdef Q_OS_UNIX
    // A request is a few bytes: hand them to the driver at once when nothing is queued before
    // them, instead of waiting a turn of the loop for QSerialPort's write notifier.
    if (m_port.bytesToWrite() == 0) {
        ssize_t n;
        do
            n = ::write(m_port.handle(), bytes.constData(), static_cast<size_t>(bytes.size()));
        while (n < 0 && errno == EINTR);
        if (n > 0)
            done = n;
    }
#endif
    if (done < bytes.size())
        m_port.write(bytes.constData() + done, bytes.size() - done);
}

qint64 SerialLink::bytesAvailable() const { return m_port.isOpen() ? m_port.bytesAvailable() : 0; }

QByteArray SerialLink::readAll()
{
    if (!m_port.isOpen())
        return {};
    const qint64 n = m_port.bytesAvailable();
    return n > 0 ? m_port.read(n) : QByteArray();
}

void SerialLink::discard()
{
    if (!m_port.isOpen())
        return;
    if (const qint64 n = m_port.bytesAvailable(); n > 0)
        m_port.skip(n); // what Qt already buffered
    m_port.clear(QSerialPort::Input);
}

void SerialLink::collect()
{
    // One look at the device without waiting: bytes the driver holds but Qt has not read yet.
    if (m_port.isOpen())
        m_port.waitForReadyRead(0);
}

int SerialLink::silenceUs() const { return qv::silenceUs(m_settings); }

QString SerialLink::errorString() const { return m_error; }

QString SerialLink::description() const
{
    const QFileInfo fi(m_device);
    return fi.isSymLink() ? QStringLiteral("%1 → %2").arg(m_name, fi.symLinkTarget()) : m_name;
}

void SerialLink::onError(QSerialPort::SerialPortError e)
{
    switch (e) {
    case QSerialPort::NoError:
    case QSerialPort::UnsupportedOperationError: // DTR/RTS on a pseudo-terminal
    case QSerialPort::TimeoutError:
    case QSerialPort::OpenError:                 // reported by open() itself
        return;
    default:
        break;
    }
    // A dead device (unplugged adapter, pty whose far end closed) makes QSerialPort report
    // ReadError in a tight loop while staying "open": close on the first one, report once.
    if (!m_port.isOpen())
        return;
    m_error = QvTr::tr("串口 %1 出错：%2").arg(m_name, m_port.errorString());
    m_port.clearError();
    m_port.close();
    emit failed(m_error);
}

} // namespace qv
