#include "sim/simbus.h"
#include "bus/crc.h"
#include "bus/frame.h"
#include "bus/wiretime.h"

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

std::optional<Fault> faultFromName(const QString &name)
{
    static const struct {
        const char *name;
        Fault fault;
    } names[] = {
        {"none", Fault::None},       {"silence", Fault::Silence}, {"short", Fault::Short},
        {"long", Fault::Long},       {"badcrc", Fault::BadCrc},   {"split", Fault::Split},
        {"delay", Fault::Delay},     {"garbage", Fault::Garbage}, {"exception", Fault::Exception},
        {"die", Fault::Die},         {"trailing", Fault::Trailing}, {"twice", Fault::Twice},
    };
    for (const auto &n : names)
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.fault;
    return std::nullopt;
}

QString faultName(Fault fault)
{
    switch (fault) {
    case Fault::None: return QStringLiteral("none");
    case Fault::Silence: return QStringLiteral("silence");
    case Fault::Short: return QStringLiteral("short");
    case Fault::Long: return QStringLiteral("long");
    case Fault::BadCrc: return QStringLiteral("badcrc");
    case Fault::Split: return QStringLiteral("split");
    case Fault::Delay: return QStringLiteral("delay");
    case Fault::Garbage: return QStringLiteral("garbage");
    case Fault::Exception: return QStringLiteral("exception");
    case Fault::Die: return QStringLiteral("die");
    case Fault::Trailing: return QStringLiteral("trailing");
    case Fault::Twice: return QStringLiteral("twice");
    }
    return {};
}

namespace {

// Modbus exception codes a module answers with.
enum : std::uint8_t { IllegalFunction = 1, IllegalAddress = 2, IllegalValue = 3, DeviceFailure = 4 };

QByteArray exceptionReply(std::uint8_t address, std::uint8_t function, std::uint8_t code)
{
    QByteArray r;
    r.append(static_cast<char>(address));
    r.append(static_cast<char>(function | 0x80));
    r.append(static_cast<char>(code));
    return withCrc(r);
}

} // namespace

namespace {
// Address, 0xCE, 0x1A, code, the CRC of those four bytes, three value bytes (whose last two are
// not the CRC of the eight before them).
bool isNineByteCorrection(QByteArrayView f)
{
    return f.size() == 9 && static_cast<std::uint8_t>(f[1]) == 0xCE && static_cast<std::uint8_t>(f[2]) == 0x1A
        && crcValid(f.first(6)) && !crcValid(f);
}
} // namespace

QByteArray SimBus::answer(const QByteArray &frame, bool *broadcast)
{
    *broadcast = false;
    // The single-channel correction of the DC power modules with relay: address, 0xCE, 0x1A,
    // the channel code, the CRC of those four bytes, then three value bytes. The module takes it
    // as the operation bytes 0x1A, code and the three values.
    if (isNineByteCorrection(frame))
        return answer(withCrc(frame.left(4) + frame.mid(6)), broadcast);
    if (frame.size() < 4 || !crcValid(frame))
        return {};
    // The extended address form: 0xFE, the module address as 16 bits, then the request as
    // usual; the module answers in the ordinary form from its address.
    if (static_cast<std::uint8_t>(frame[0]) == 0xFE && frame.size() >= 8) {
        const int extended = static_cast<std::uint8_t>(frame[1]) * 256 + static_cast<std::uint8_t>(frame[2]);
        if (extended > 255)
            return {};
        return answer(withCrc(QByteArray(1, static_cast<char>(extended)) + frame.mid(3, frame.size() - 5)), broadcast);
    }
    const auto address = static_cast<std::uint8_t>(frame[0]);
    const auto function = static_cast<std::uint8_t>(frame[1]);
    const QByteArray body = frame.left(frame.size() - 2);

    // Address 250 reaches every module; nobody answers it, and nobody reads on it.
    QList<Module *> targets;
    if (address == BroadcastAddress) {
        *broadcast = true;
        if (function == ReadHolding)
            return {};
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
            if (count < 1 || count > 125) {
                reply = exceptionReply(address, function, IllegalValue);
                break;
            }
            if (!m->readable(start, count)) {
                reply = exceptionReply(address, function, IllegalAddress);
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
                reply = exceptionReply(address, function, IllegalAddress);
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
            if (count < 1 || count > 123 || bytes != 2 * count || body.size() != 7 + bytes) {
                reply = exceptionReply(address, function, IllegalValue);
                break;
            }
            if (!m->writable(start, count)) {
                reply = exceptionReply(address, function, IllegalAddress);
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
            if (count < 1 || count > 1968 || bytes != (count + 7) / 8 || body.size() != 7 + bytes) {
                reply = exceptionReply(address, function, IllegalValue);
                break;
            }
            if (first + count > 0x10000) {
                reply = exceptionReply(address, function, IllegalAddress);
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
            reply = exceptionReply(address, function, IllegalFunction);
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
        reply = exceptionReply(address, function, DeviceFailure);
        break;
    case Fault::Die:
        d.die = true;
        d.dieAfterMs = m_latencyMs + m_faultDelay;
        return d;
    case Fault::Trailing:
        d.chunks.append({reply, m_latencyMs});
        d.chunks.append({QByteArray("\x00\xFF", 2), std::max(1, m_faultDelay)});
        return d;
    case Fault::Twice:
        d.chunks.append({reply, m_latencyMs});
        d.chunks.append({reply, std::max(1, m_faultDelay)});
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
    Delivery d = shape(reply, static_cast<std::uint8_t>(frame[0]), static_cast<std::uint8_t>(frame[1]));
    pace(frame, d);
    return d;
}

void SimBus::setPacing(int baud, double bitsPerByte)
{
    m_paceBaud = std::max(0, baud);
    m_paceBits = bitsPerByte > 0 ? bitsPerByte : 10;
}

void SimBus::pace(const QByteArray &request, Delivery &d) const
{
    if (m_paceBaud <= 0)
        return;
    // The module hears the request once its last byte is in; each piece of the reply is there
    // once its own last byte is out (delays count from the piece before).
    const int heard = wireTimeMs(static_cast<int>(request.size()), m_paceBaud, m_paceBits);
    d.dieAfterMs += heard;
    bool first = true;
    for (Chunk &c : d.chunks) {
        c.delayMs += wireTimeMs(static_cast<int>(c.bytes.size()), m_paceBaud, m_paceBits) + (first ? heard : 0);
        first = false;
    }
}

namespace {

// Length of a whole request frame with a valid CRC starting at `at`, or 0. Functions with a
// known request shape are cut at their length; any other function (0xCE, unknown codes) ends
// at the first valid CRC. Past the start of the buffer only the functions in use are looked
// for, so noise is not mistaken for a request of a function nobody sends.
qsizetype frameAt(const QByteArray &buf, qsizetype at, bool atStart)
{
    const qsizetype avail = buf.size() - at;
    if (avail < 4)
        return 0;
    const auto function = static_cast<std::uint8_t>(buf[at + 1]);
    qsizetype len = 0;
    switch (function) {
    case ReadHolding:
    case WriteSingle:
        len = 8;
        break;
    case WriteMultiple:
    case WriteCoils:
        if (avail < 7)
            return 0;
        len = 9 + static_cast<std::uint8_t>(buf[at + 6]);
        break;
    default:
        if (!atStart && function != Calibration)
            return 0;
        if (avail >= 9 && isNineByteCorrection(buf.mid(at, 9)))
            return 9;
        // Running CRC over the candidate body; the frame ends where the next two bytes match.
        std::uint16_t crc = 0xFFFF;
        const qsizetype most = std::min<qsizetype>(avail, 256);
        for (qsizetype n = 0; n + 2 <= most; ++n) {
            if (n >= 2 && static_cast<std::uint8_t>(buf[at + n]) == (crc & 0xFF)
                && static_cast<std::uint8_t>(buf[at + n + 1]) == (crc >> 8))
                return n + 2;
            crc ^= static_cast<std::uint8_t>(buf[at + n]);
            for (int b = 0; b < 8; ++b)
                crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
        }
        return 0;
    }
    return avail >= len && crcValid(QByteArrayView(buf).sliced(at, len)) ? len : 0;
}

constexpr qsizetype MaxPending = 512;

} // namespace

QList<QByteArray> SimBus::feedAt(const QByteArray &bytes, qint64 atMs)
{
    if (m_idleGapMs > 0 && !m_pending.isEmpty() && atMs - m_lastFeedMs > m_idleGapMs)
        m_pending.clear(); // the sender went quiet mid-frame: that frame is lost
    m_lastFeedMs = atMs;
    m_pending += bytes;
    QList<QByteArray> frames;
    for (;;) {
        qsizetype at = -1, len = 0;
        for (qsizetype s = 0; s + 4 <= m_pending.size(); ++s)
            if ((len = frameAt(m_pending, s, s == 0)) > 0) {
                at = s;
                break;
            }
        if (at < 0)
            break;
        frames.append(m_pending.mid(at, len)); // noise before the frame is dropped with it
        m_pending.remove(0, at + len);
    }
    if (m_pending.size() > MaxPending)
        m_pending.remove(0, m_pending.size() - MaxPending);
    return frames;
}

} // namespace qv::sim
