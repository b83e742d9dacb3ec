#include "sim/lineserver.h"
#include "bus/hexlog.h"
#include "sim/simbus.h"
#include <QTimer>
#include <cstdio>

namespace qv::sim {

void LineServer::received(const QByteArray &in)
{
    const quint64 session = m_session;
    int at = 0;
    for (const QByteArray &frame : m_bus->feed(in)) {
        ++m_frames;
        if (m_verbose)
            std::fprintf(stderr, "<- %s\n", qPrintable(hexlog::spaced(frame)));
        const Delivery d = m_bus->handle(frame);
        if (d.die) {
            QTimer::singleShot(d.dieAfterMs, this, [this, session] {
                if (session == m_session)
                    die();
            });
            return;
        }
        for (const Chunk &c : d.chunks) {
            at += c.delayMs;
            if (at == 0) {
                send(c.bytes);
                continue;
            }
            QTimer::singleShot(at, Qt::PreciseTimer, this, [this, session, bytes = c.bytes] {
                if (session == m_session)
                    send(bytes);
            });
        }
    }
}

void LineServer::logSent(const QByteArray &bytes) const
{
    if (m_verbose)
        std::fprintf(stderr, "-> %s\n", qPrintable(hexlog::spaced(bytes)));
}

} // namespace qv::sim
