/*
 * Written bytes go to the SimBus, which frames them and answers each whole request with a
 * Delivery; each reply chunk becomes a piece due at a time on m_clock, kept sorted by due time. A
 * single-shot timer per piece moves the due pieces into m_in and emits readyRead, while collect
 * and discard pull in due pieces without waiting for timers. close bumps m_session so that timers
 * scheduled earlier do nothing.
 */
#include "sim/simlink.h"
#include "sim/simbus.h"
#include <QTimer>
#include <algorithm>

namespace qv::sim {

SimLink::SimLink(SimBus *bus, QObject *parent) : Link(parent), m_bus(bus) { m_clock.start(); }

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
    m_pieces.clear();
    ++m_session;
}

void SimLink::discard()
{
    // Due pieces are taken in first so they are discarded now instead of arriving after the
    // discard.
    deliverDue();
    m_in.clear();
}

bool SimLink::deliverDue(qint64 atLeastNs)
{
    // A timer may run a hair before the clock reaches its piece: it still delivers its own piece.
    const qint64 now = std::max(m_clock.nsecsElapsed(), atLeastNs);
    qsizetype n = 0;
    // Pieces are sorted by due time, so the first one not yet due ends the scan.
    while (n < m_pieces.size() && m_pieces[n].dueNs <= now)
        m_in += m_pieces[n++].bytes;
    m_pieces.remove(0, n);
    return n > 0;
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
    // Scales and rounds a delay, e.g. 15 ms at scale 0.5 gives 8 ms.
    auto later = [this](int ms) { return static_cast<int>(ms * m_scale + 0.5); };
    // The bus frames the byte stream as a module's receiver would (noise skipped).
    int at = 0;
    // at accumulates over every chunk of every frame in this write, so chunks of 0 and 20 ms come
    // due 0 and 20 ms from now.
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
            // The remaining frames of this write get no reply.
            return;
        }
        for (const Chunk &c : d.chunks) {
            at += later(c.delayMs);
            const Piece piece{m_clock.nsecsElapsed() + qint64(at) * 1000000, c.bytes};
            // upper_bound keeps pieces with equal due times in the order they were written.
            auto pos = std::upper_bound(m_pieces.begin(), m_pieces.end(), piece.dueNs,
                                        [](qint64 due, const Piece &p) { return due < p.dueNs; });
            m_pieces.insert(pos, piece);
            QTimer::singleShot(at, Qt::PreciseTimer, this, [this, session, due = piece.dueNs] {
                if (m_open && session == m_session && deliverDue(due))
                    emit readyRead();
            });
        }
    }
}

} // namespace qv::sim
