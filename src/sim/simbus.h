#pragma once
#include "sim/module.h"
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <map>
#include <memory>
#include <optional>

namespace qv::sim {

// What goes wrong with the next replies.
enum class Fault {
    None,
    Silence,   // no reply at all
    Short,     // the reply loses its last bytes
    Long,      // the reply gets extra bytes
    BadCrc,    // the reply's CRC is corrupted
    Split,     // the reply comes in two pieces, delayMs apart
    Delay,     // the reply comes late (delayMs)
    Garbage,   // noise bytes before the reply
    Exception, // the module answers with a Modbus exception (code 4)
    Die,       // the link dies delayMs after the request (SimLink fails, the pty server closes)
    Trailing,  // the reply is whole, then stray bytes follow delayMs later
    Twice,     // the module answers twice: the whole reply again delayMs later
};

// Fault names as given on qvsim's command line ("silence", "badcrc", ...); nullopt if unknown.
std::optional<Fault> faultFromName(const QString &name);
QString faultName(Fault fault);

// A piece of reply bytes and the time to wait before delivering it.
struct Chunk {
    QByteArray bytes;
    int delayMs = 0;
};

struct Delivery {
    QList<Chunk> chunks;
    bool die = false;   // the link dies after dieAfterMs instead of delivering anything
    int dieAfterMs = 0;
};

// The simulated RS-485 bus: modules at addresses, the standard functions, broadcast to 250,
// the 0xCE operations and fault injection. Transport-independent: SimLink feeds it in-process,
// qvsim feeds it from a pseudo-terminal.
class SimBus : public QObject {
    Q_OBJECT
public:
    explicit SimBus(QObject *parent = nullptr);
    ~SimBus() override;

    Module *add(std::unique_ptr<Module> module);
    Module *module(std::uint8_t address) const; // by listening address
    QList<Module *> modules() const;
    void remove(std::uint8_t address);
    void clear();

    // Injects a fault into the next `count` replies (-1: until cleared).
    void setFault(Fault fault, int count = -1, int delayMs = 0);
    Fault fault() const { return m_fault; }

    // Latency before a reply starts, in ms (added to every delivery).
    void setLatency(int ms) { m_latencyMs = ms; }
    int latency() const { return m_latencyMs; }

    // Wire-time pacing: with a baud rate set, a reply comes once the request and then the reply
    // would have crossed the line at that speed (`bitsPerByte` bits a byte), after the latency,
    // as on a real RS-485 line. 0 (the default): the latency alone.
    void setPacing(int baud, double bitsPerByte = 10);
    int pacingBaud() const { return m_paceBaud; }
    double pacingBits() const { return m_paceBits; }

    // Handles one whole request frame (with CRC) and returns what goes back on the wire.
    Delivery handle(const QByteArray &frame);

    // Stream framing for byte transports: feed bytes as they arrive, get whole frames back.
    // Noise before a frame is skipped; a partial frame older than the idle gap is dropped when
    // the next bytes come (a sender that stopped mid-frame does not spoil the next request).
    QList<QByteArray> feed(const QByteArray &bytes) { return feedAt(bytes, nowMs()); }
    QList<QByteArray> feedAt(const QByteArray &bytes, qint64 atMs);
    void setIdleGap(int ms) { m_idleGapMs = ms; } // 0: never drop
    int idleGap() const { return m_idleGapMs; }
    void dropPartial() { m_pending.clear(); }
    qsizetype pendingBytes() const { return m_pending.size(); }

    // Every frame the bus received, in order (tests look at what the tool sent).
    const QList<QByteArray> &received() const { return m_received; }
    void clearReceived() { m_received.clear(); }

    qint64 nowMs() const { return m_clock.elapsed(); }

signals:
    void frameReceived(const QByteArray &frame);

private:
    QByteArray answer(const QByteArray &frame, bool *broadcast);
    Delivery shape(QByteArray reply, std::uint8_t address, std::uint8_t function);
    void pace(const QByteArray &request, Delivery &d) const;

    std::map<int, std::unique_ptr<Module>> m_modules; // keyed by creation order
    int m_nextKey = 0;
    Fault m_fault = Fault::None;
    int m_faultCount = 0;
    int m_faultDelay = 0;
    int m_latencyMs = 0;
    int m_paceBaud = 0;
    double m_paceBits = 10;
    int m_idleGapMs = 0;
    qint64 m_lastFeedMs = 0;
    QByteArray m_pending;
    QList<QByteArray> m_received;
    QElapsedTimer m_clock;
};

// Builds the module a model code stands for (family behaviour where there is one).
std::unique_ptr<Module> makeModule(std::uint8_t address, const QString &model, Block block = Block::Standard);

// Parses "ADDRESS:MODEL[:ext|:battery]" as given to qvsim --module. Returns nullptr and fills error on failure.
std::unique_ptr<Module> moduleFromSpec(const QString &spec, QString *error);

// The demonstration bus of the built-in simulator: one module of each panel family.
void populateDemo(SimBus &bus);

} // namespace qv::sim
