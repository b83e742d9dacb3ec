/*
 * Plays the far end of a link for tests: each write is recorded and answered by timers that append
 * scripted pieces to the read buffer and emit readyRead, and a one-shot line failure can be armed.
 * A session counter, bumped by close(), makes timers left from an earlier session do nothing.
 */
#include "scriptlink.h"
#include "bus/crc.h"
#include <QTimer>

namespace qv::test {

ScriptLink::ScriptLink(Answer a, QObject *parent) : Link(parent), answer(std::move(a)) {}

bool ScriptLink::open()
{
    if (!refuseOpen.isEmpty()) {
        m_error = refuseOpen;
        return false;
    }
    m_open = true;
    m_error.clear();
    return true;
}

void ScriptLink::close()
{
    m_open = false;
    m_in.clear();
    ++m_session; // pieces still on their way are dropped
}

QByteArray ScriptLink::readAll()
{
    QByteArray r;
    r.swap(m_in);
    return r;
}

void ScriptLink::write(const QByteArray &bytes)
{
    if (!m_open)
        return;
    written.append(bytes);
    // Captured by every timer of this write; a close() before a timer fires changes m_session, so
    // that timer drops its bytes even if the link was reopened.
    const quint64 session = m_session;
    if (m_failAfter >= 0) {
        QTimer::singleShot(m_failAfter, this, [this, session] {
            if (!m_open || session != m_session)
                return;
            m_error = QStringLiteral("脚本链路已断开");
            close();
            emit failed(m_error);
        });
        // The failure is armed for one write only.
        m_failAfter = -1;
    }
    if (!answer)
        return;
    int at = 0;
    for (const Piece &p : answer(bytes)) {
        // Delays add up: pieces with afterMs 10 and 20 arrive 10 and 30 ms after the write.
        at += p.afterMs;
        QTimer::singleShot(at, Qt::PreciseTimer, this, [this, session, b = p.bytes] {
            if (!m_open || session != m_session)
                return;
            m_in += b;
            emit readyRead();
        });
    }
}

QByteArray identityReply(int address, int voltage, int current, const QByteArray &model)
{
    QByteArray r;
    r.append(static_cast<char>(address));
    r.append('\x03');
    r.append('\x10');
    // Five registers, each appended high byte first.
    const int regs[5] = {address, 1, 0, voltage, current};
    for (int v : regs) {
        r.append(static_cast<char>(v >> 8));
        r.append(static_cast<char>(v & 0xFF));
    }
    // The model is cut or zero-padded to exactly six bytes: 3 header bytes, 10 register bytes and
    // 6 model bytes make 19, and the two CRC bytes make the 21 of the reply.
    r += model.leftJustified(6, '\0', true);
    return withCrc(r);
}

} // namespace qv::test
