#include "sim/simlink.h"
#include "sim/simbus.h"
#include <QTimer>

namespace qv::sim {

SimLink::SimLink(SimBus *bus, QObject *parent) : Link(parent), m_bus(bus) {}

bool SimLink::open()
{
    if (!m_bus) {
        m_error = QStringLiteral("模拟总线不存在");
        return false;
    }
    m_open = true;
    m_error.clear();
    return true;
}

void SimLink::close()
{
    m_open = false;
    m_in.clear();
    ++m_session;
}

QString SimLink::description() const { return QStringLiteral("内置模拟总线"); }

QByteArray SimLink::readAll()
{
    QByteArray r;
    r.swap(m_in);
    return r;
}

void SimLink::write(const QByteArray &bytes)
{
    if (!m_open || !m_bus)
        return;
    const quint64 session = m_session;
    auto later = [this](int ms) { return static_cast<int>(ms * m_scale + 0.5); };
    // The bus frames the byte stream as a module's receiver would (noise skipped).
    int at = 0;
    for (const QByteArray &frame : m_bus->feed(bytes)) {
        const Delivery d = m_bus->handle(frame);
        if (d.die) {
            // The line goes dead while the tool waits: closed, reported once.
            QTimer::singleShot(later(d.dieAfterMs), this, [this, session] {
                if (!m_open || session != m_session)
                    return;
                m_error = QStringLiteral("模拟总线连接已断开");
                close();
                emit failed(m_error);
            });
            return;
        }
        for (const Chunk &c : d.chunks) {
            at += later(c.delayMs);
            QTimer::singleShot(at, this, [this, session, bytes = c.bytes] {
                if (!m_open || session != m_session)
                    return;
                m_in += bytes;
                emit readyRead();
            });
        }
    }
}

} // namespace qv::sim
