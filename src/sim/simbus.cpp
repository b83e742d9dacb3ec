#include "sim/simbus.h"
#include "bus/crc.h"
#include "bus/frame.h"

namespace qv::sim {

SimBus::SimBus(QObject *parent) : QObject(parent) { m_clock.start(); }
SimBus::~SimBus() = default;

Module *SimBus::add(std::unique_ptr<Module> module)
{
    Module *m = module.get();
    m_modules[m_nextKey++] = std::move(module);
    return m;
}

Module *SimBus::module(std::uint8_t address) const
{
    for (auto &[k, m] : m_modules)
        if (m->listeningAddress() == address)
            return m.get();
    return nullptr;
}

QList<Module *> SimBus::modules() const
{
    QList<Module *> l;
    for (auto &[k, m] : m_modules)
        l.append(m.get());
    return l;
}

void SimBus::remove(std::uint8_t address)
{
    for (auto it = m_modules.begin(); it != m_modules.end(); ++it)
        if (it->second->listeningAddress() == address) {
            m_modules.erase(it);
            return;
        }
}

void SimBus::clear() { m_modules.clear(); }

void SimBus::setFault(Fault fault, int count, int delayMs)
{
    m_fault = fault;
    m_faultCount = count;
    m_faultDelay = delayMs;
}

namespace {
QByteArray exceptionReply(std::uint8_t address, std::uint8_t function, std::uint8_t code)
{
    QByteArray r;
    r.append(static_cast<char>(address));
    r.append(static_cast<char>(function | 0x80));
    r.append(static_cast<char>(code));
    return withCrc(r);
}
} // namespace

QByteArray SimBus::answer(const QByteArray &frame, bool *broadcast)
{
    *broadcast = false;
    if (frame.size() < 4 || !crcValid(frame))
        return {};
    const auto address = static_cast<std::uint8_t>(frame[0]);
    const auto function = static_cast<std::uint8_t>(frame[1]);
    const QByteArray body = frame.left(frame.size() - 2);

    // Address 250 reaches every module; nobody answers it.
    QList<Module *> targets;
    if (address == BroadcastAddress) {
        *broadcast = true;
        targets = modules();
    } else if (Module *m = module(address)) {
        targets.append(m);
    }
    if (targets.isEmpty())
        return {};

    QByteArray reply;
    for (Module *m : targets) {
        switch (function) {
        case ReadHolding: {
            if (body.size() != 6)
                return {};
            const int start = be16(body, 2), count = be16(body, 4);
            if (!m->readable(start, count)) {
                reply = exceptionReply(address, function, 2);
                break;
            }
            m->refresh(nowMs());
            QByteArray r = body.left(2);
            r.append(static_cast<char>(2 * count));
            for (int i = 0; i < count; ++i) {
                const std::uint16_t v = m->reg(start + i);
                r.append(static_cast<char>(v >> 8));
                r.append(static_cast<char>(v & 0xFF));
            }
            reply = withCrc(r);
            break;
        }
        case WriteSingle: {
            if (body.size() != 6)
                return {};
            const int r = be16(body, 2);
            if (!m->writable(r, 1)) {
                reply = exceptionReply(address, function, 2);
                break;
            }
            m->setReg(r, be16(body, 4));
            m->afterWrite(r, 1);
            reply = frame;
            break;
        }
        case WriteMultiple: {
            if (body.size() < 7)
                return {};
            const int start = be16(body, 2), count = be16(body, 4), bytes = static_cast<std::uint8_t>(body[6]);
            if (bytes != 2 * count || body.size() != 7 + bytes) {
                reply = exceptionReply(address, function, 3);
                break;
            }
            if (!m->writable(start, count)) {
                reply = exceptionReply(address, function, 2);
                break;
            }
            for (int i = 0; i < count; ++i)
                m->setReg(start + i, be16(body, 7 + 2 * i));
            m->afterWrite(start, count);
            reply = withCrc(body.left(6));
            break;
        }
        case WriteCoils: {
            if (body.size() < 7)
                return {};
            const int first = be16(body, 2), count = be16(body, 4), bytes = static_cast<std::uint8_t>(body[6]);
            if (bytes != (count + 7) / 8 || body.size() != 7 + bytes) {
                reply = exceptionReply(address, function, 3);
                break;
            }
            for (int i = 0; i < count; ++i)
                m->setCoil(first + i, (static_cast<std::uint8_t>(body[7 + i / 8]) >> (i % 8)) & 1);
            m->afterWrite(-1 - first, count); // coils are told apart by a negative start
            reply = withCrc(body.left(6));
            break;
        }
        case Calibration: {
            auto r = m->calibration(body);
            reply = r ? *r : QByteArray();
            break;
        }
        default:
            reply = exceptionReply(address, function, 1);
            break;
        }
    }
    return *broadcast ? QByteArray() : reply;
}

Delivery SimBus::shape(QByteArray reply, std::uint8_t address, std::uint8_t function)
{
    Delivery d;
    Fault f = Fault::None;
    if (m_fault != Fault::None && m_faultCount != 0) {
        f = m_fault;
        if (m_faultCount > 0 && --m_faultCount == 0)
            m_fault = Fault::None;
    }
    switch (f) {
    case Fault::None:
        break;
    case Fault::Silence:
        return d;
    case Fault::Short:
        reply.chop(std::min<qsizetype>(3, reply.size()));
        break;
    case Fault::Long:
        reply.append("\x00\x00\x00", 3);
        break;
    case Fault::BadCrc:
        if (!reply.isEmpty())
            reply[reply.size() - 1] = static_cast<char>(reply[reply.size() - 1] ^ 0x5A);
        break;
    case Fault::Split: {
        const qsizetype half = reply.size() / 2;
        d.chunks.append({reply.left(half), m_latencyMs});
        d.chunks.append({reply.mid(half), std::max(1, m_faultDelay)});
        return d;
    }
    case Fault::Delay:
        d.chunks.append({reply, m_latencyMs + m_faultDelay});
        return d;
    case Fault::Garbage:
        reply.prepend("\xFF\x00\x55", 3);
        break;
    case Fault::Exception:
        reply = exceptionReply(address, function, 4);
        break;
    case Fault::Die:
        d.die = true;
        return d;
    }
    if (!reply.isEmpty())
        d.chunks.append({reply, m_latencyMs});
    return d;
}

Delivery SimBus::handle(const QByteArray &frame)
{
    m_received.append(frame);
    emit frameReceived(frame);
    bool broadcast = false;
    const QByteArray reply = answer(frame, &broadcast);
    if (broadcast || frame.size() < 2)
        return {};
    if (reply.isEmpty() && m_fault != Fault::Die)
        return {};
    return shape(reply, static_cast<std::uint8_t>(frame[0]), static_cast<std::uint8_t>(frame[1]));
}

QList<QByteArray> SimBus::feed(const QByteArray &bytes)
{
    // Frames are found by their CRC: the shortest prefix that ends in a valid CRC is a frame.
    // Functions with a fixed request length are cut at that length; a prefix that cannot become
    // a frame (no valid CRC within 256 bytes) loses its first byte.
    m_pending += bytes;
    QList<QByteArray> frames;
    for (;;) {
        if (m_pending.size() < 4)
            break;
        const auto function = static_cast<std::uint8_t>(m_pending[1]);
        int fixed = 0;
        if (function == ReadHolding || function == WriteSingle)
            fixed = 8;
        else if ((function == WriteMultiple || function == WriteCoils) && m_pending.size() >= 7)
            fixed = 9 + static_cast<std::uint8_t>(m_pending[6]);
        if (fixed > 0) {
            if (m_pending.size() < fixed)
                break;
            if (crcValid(QByteArrayView(m_pending).first(fixed))) {
                frames.append(m_pending.left(fixed));
                m_pending.remove(0, fixed);
                continue;
            }
            m_pending.remove(0, 1);
            continue;
        }
        if (function == WriteMultiple || function == WriteCoils)
            break; // byte count not there yet
        int found = 0;
        for (int n = 4; n <= m_pending.size(); ++n)
            if (crcValid(QByteArrayView(m_pending).first(n))) {
                found = n;
                break;
            }
        if (found) {
            frames.append(m_pending.left(found));
            m_pending.remove(0, found);
            continue;
        }
        if (m_pending.size() > 256)
            m_pending.remove(0, 1);
        else
            break;
    }
    return frames;
}

} // namespace qv::sim
