/*
 * Carries client bytes to the SimBus and puts its replies back on the line. The bus splits the
 * bytes into frames and returns, for each frame, either reply chunks with delays or a die fault. A
 * chunk with no delay is sent at once; later chunks are sent from timers. Every pending timer
 * carries the session it was scheduled in, and newSession makes the timers of earlier sessions do
 * nothing.
 */
#include "sim/lineserver.h"
#include "bus/hexlog.h"
#include "sim/simbus.h"
#include <QTimer>
#include <cstdio>

namespace qv::sim {

void LineServer::received(const QByteArray &in)
{
    int at = 0; // the replies to requests that came together follow one another
    for (const QByteArray &frame : m_bus->feed(in))
        if (!respondAt(frame, {}, at))
            return;
}

bool LineServer::respond(const QByteArray &frame, const Shape &shape)
{
    int at = 0;
    return respondAt(frame, shape, at);
}

bool LineServer::respondAt(const QByteArray &frame, const Shape &shape, int &at)
{
    // The session is captured before handling, so timers from a line that has since been closed do
    // nothing.
    const quint64 session = m_session;
    ++m_frames;
    if (m_verbose)
        std::fprintf(stderr, "<- %s\n", qPrintable(hexlog::spaced(frame)));
    const Delivery d = m_bus->handle(frame);
    if (d.die) {
        QTimer::singleShot(d.dieAfterMs, this, [this, session] {
            if (session == m_session)
                die();
        });
        // The remaining frames of the same batch are not handled.
        return false;
    }
    for (const Chunk &c : shape ? shape(d.chunks) : d.chunks) {
        // The delays add up. An empty chunk still pushes back the chunks that follow it.
        at += c.delayMs;
        if (c.bytes.isEmpty())
            continue;
        // With no delay at all, the bytes are sent at once, in order, instead of being queued on a
        // timer.
        if (at == 0) {
            send(c.bytes);
            continue;
        }
        QTimer::singleShot(at, Qt::PreciseTimer, this, [this, session, bytes = c.bytes] {
            if (session == m_session)
                send(bytes);
        });
    }
    return true;
}

void LineServer::logSent(const QByteArray &bytes) const
{
    if (m_verbose)
        std::fprintf(stderr, "-> %s\n", qPrintable(hexlog::spaced(bytes)));
}

} // namespace qv::sim
