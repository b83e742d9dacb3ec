#pragma once
#include "bus/link.h"
#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <coroutine>
#include <deque>
#include <memory>
#include <type_traits>
#include <vector>
#include <qcoro/qcorotask.h>

namespace qv {

enum class Accept {
    Exactly, // the reply has exactly the awaited count
    AtLeast, // the reply has the awaited count or more
    NotEmpty // anything came back
};

// One exchange on the bus: write a frame, wait for the awaited byte count or the time limit,
// read what came and judge it.
//
// Inside a coroutine, do not write `co_await bus.exchange(Request{...})` or
// `co_await bus.exchange({.frame = ...})`: g++ 12 makes a bitwise copy of a braced temporary in
// a co_await expression and destroys both, so the frame is freed twice. Name the request first
// (`const Request r{...}; co_await bus.exchange(r);`) or pass the frame and the options apart
// (`co_await bus.exchange(frame::readHolding(a, 0x50, 8), {.await = 21})`): Options holds no
// owned data, so the compiler's double destruction is harmless for it.
struct Request {
    QByteArray frame;
    bool discard = true;            // drop waiting input before writing
    int await = 0;                  // bytes awaited (a wait "for more than N" is await = N + 1)
    int limitMs = 300;              // time limit (scaled by the bus's time scale)
    bool deadlineAfterWrite = false; // take the deadline after the write instead of before
    Accept accept = Accept::Exactly;
    bool broadcast = false;         // write, pause 0.1 s, read nothing, judge nothing
    bool yieldBeforeRead = false;   // give the event loop one more turn before reading
    int origin = 0;                 // what made it (Bus::originId); 0: the origin in force
    bool poll = false;              // one of a poll tick's own reads
};

// A request without its frame (see the note on Request).
struct Options {
    bool discard = true;
    int await = 0;
    int limitMs = 300;
    bool deadlineAfterWrite = false;
    Accept accept = Accept::Exactly;
    bool broadcast = false;
    bool yieldBeforeRead = false;
    int origin = 0;
    bool poll = false;
};
static_assert(std::is_trivially_destructible_v<Options>);

enum class Failure {
    None,
    NoReply,    // nothing came within the time limit
    Short,      // fewer bytes than awaited
    Long,       // more bytes than an exact rule allows
    Corrupt,    // bad CRC, wrong address or wrong function on a standard reply
    Exception,  // the module answered with a Modbus exception
    PortClosed, // the port is not open
    PortError,  // the port failed during the exchange
};

struct Reply {
    QByteArray bytes;
    bool ok = false;
    Failure failure = Failure::NoReply;
    int exceptionCode = 0;
    // A standard reply whose first bytes are a whole, sound frame answering the request (CRC over
    // its expected length, address, function, byte count), with nothing after it but bytes that
    // came with it and are no second reply: its data is the request's own even where the length
    // rule failed it (Failure::Long). False for a reply followed by more bytes once it was read,
    // and for the modules' own 0xCE blocks, which are never checked.
    bool sound = false;
    qsizetype size() const { return bytes.size(); }
    QString describe() const; // failureText() of this reply
};

// The one wording of an exchange's outcome that panels, the traffic monitor and the records
// share ("模块无应答"; an exception with its code and standard name).
QString failureText(Failure failure, int exceptionCode = 0);
// The standard name of a Modbus exception code ("非法数据地址"), or an empty string.
QString exceptionName(int code);

// What one exchange did, as the bus publishes it when it ends (see Bus::exchanged).
struct ExchangeRecord {
    qint64 startedMs = 0;   // wall-clock time of the write (ms since the epoch)
    QByteArray request;     // the frame written (empty when nothing could be written)
    QByteArray reply;       // every byte read for it
    Failure failure = Failure::None;
    int exceptionCode = 0;
    qint64 elapsedUs = 0;   // from the write to the end of the exchange
    bool broadcast = false;
    QString origin;         // what made it: a command's name, "Timer1" for a tick, empty: unnamed
    bool poll = false;      // one of a poll tick's own reads
    bool ok() const { return failure == Failure::None; }
};

// Judges the bytes read for a request. A standard reply's frame is checked first (CRC over its
// expected length, address, function, byte count: a reply that fails them is Corrupt whatever
// its length), then the caller's length rule, then what followed the frame: a second whole reply
// among the bytes, or `followed` (more bytes came after the reply had been read, before the line
// fell silent), fails it as Long. Pure: no port involved.
Reply judge(const Request &request, QByteArray bytes, bool followed = false);
// The byte count the bus waits for: the awaited count, widened to a standard reply's natural
// length under an "at least" rule (only a whole standard reply can be checked).
int awaitedCount(const Request &request);

// The one bus of the application: owns the link and runs one exchange at a time. A second
// exchange waits until the first is done; waiting never blocks the event loop.
class Bus : public QObject {
    Q_OBJECT
public:
    explicit Bus(QObject *parent = nullptr);
    ~Bus() override;

    // Replaces the link (the old one is closed). Exchanges waiting on the old link end as failed.
    void setLink(std::unique_ptr<Link> link);
    Link *link() const { return m_link.get(); }

    bool open();          // opens the link if closed; on failure lastError() tells why
    void close();
    bool isOpen() const;
    QString lastError() const { return m_lastError; }

    // A network link that drops stays open and tries to come back (the default: the windows wait
    // for it), or, when off, fails and closes like a serial port (a script's run that must end
    // on a dead line rather than wait for it).
    void setReconnect(bool on) { m_reconnect = on; }
    bool reconnects() const { return m_reconnect; }

    // Time scale for every limit and pause: 1.0 in the product, 0.01 makes tests 100x faster.
    void setTimeScale(double scale);
    double timeScale() const { return m_scale; }
    int scaled(int ms) const;
    // The silence the bus waits out after a standard reply before it judges it, in ms on the time
    // scale: the link's 3.5 characters (9600,n,8,1's, 4 ms, on a link without a line speed of its
    // own: the in-process simulator, tcp://). Bytes that come meanwhile follow the reply at once:
    // the reply fails, and they cannot be taken for the next request's reply. Under half a
    // millisecond (a small time scale) it is one turn of the loop.
    int silenceMs() const;
    // A pause between requests (before a block of a poll tick, between the steps of a command,
    // after a broadcast) follows the time scale unless given a scale of its own: a benchmark sets
    // 0 to set a tick's reads back to back, as another master reads them, and keeps the limits.
    void setPauseScale(double scale) { m_pauseScale = scale; }
    int pauseMs(int ms) const;

    // True while an exchange runs (or another waits its turn): a poll tick skips its turn then.
    bool busy() const { return m_busy; }

    QCoro::Task<Reply> exchange(Request request);
    QCoro::Task<Reply> exchange(QByteArray frame, Options options);

    // Origins: what made an exchange, carried from its request to its record. A name gets one
    // number for the bus's life. A request without an origin takes the one in force when it is
    // made: the innermost OriginScope still alive (a command names everything it sends).
    int originId(const QString &name);
    QString originName(int id) const { return id > 0 && id <= m_origins.size() ? m_origins[id - 1] : QString(); }
    // Whether a scope naming this origin is alive: a command that names what it sends is still
    // running (suspended on an exchange or a pause of its own).
    bool originActive(int origin) const;
    class OriginScope {
    public:
        OriginScope(Bus &bus, int origin);
        OriginScope(Bus &bus, const QString &name) : OriginScope(bus, bus.originId(name)) {}
        ~OriginScope();
        OriginScope(const OriginScope &) = delete;
        OriginScope &operator=(const OriginScope &) = delete;

    private:
        QPointer<Bus> m_bus;
        quint64 m_serial;
    };

    // Counters for benchmarks and diagnostics.
    quint64 exchanges() const { return m_exchanges; }

protected:
    void timerEvent(QTimerEvent *event) override;

signals:
    void portError(const QString &message); // the link failed and was closed
    // A network link that dropped stays open and tries to come back: `reconnecting` when it
    // dropped (with why), `reconnected` when it is back. Meanwhile an exchange fails at once.
    void reconnecting(const QString &message);
    void reconnected();
    void openChanged(bool open);
    void wake();     // something happened on the link (bytes, failure, close)
    // An exchange got its turn and is about to discard (if asked) and write: the request as
    // the caller made it, for monitors and tests. Nothing is spent while nobody listens.
    void exchangeStarted(const qv::Request &request);
    void released(); // the bus became free
    // An exchange ended: one record per exchange, including those refused on a closed port.
    // Built only while somebody listens.
    void exchanged(const qv::ExchangeRecord &record);

private:
    // The bus lock: taken at once when free, otherwise the exchange queues and is handed the
    // lock, in order, when the one before it ends.
    struct Turn {
        Bus *bus;
        bool await_ready() noexcept;
        void await_suspend(std::coroutine_handle<> waiter) { bus->m_queue.push_back(waiter); }
        void await_resume() noexcept {}
    };
    void handOver();
    // Publishes the record of an ending exchange (when somebody listens) and returns the reply.
    Reply finish(const Request &request, Reply reply, qint64 startedMs, const QElapsedTimer *clock);
    void onLinkFailed(const QString &message);
    void onLinkDropped(const QString &message);
    void onLinkRestored();

    // The running exchange sleeps until the link has news (bytes, failure, close) or its
    // deadline passes. News resumes it on the next turn of the loop, never inside a signal of
    // the link; a stale wake-up is harmless (the exchange looks again and sleeps on). A sleep
    // of 0 ms is one more turn of the loop (on the bus's own timer: nothing to create).
    // `counting`: the sleeper only counts the bytes and then sleeps again, either for more or
    // for one more turn before it reads; bytes may wake it inside the link's signal, since
    // whatever it finds it suspends again before anything else runs.
    struct Sleep {
        Bus *bus;
        int ms;
        bool counting = false;
        bool await_ready() const noexcept { return ms < 0; }
        void await_suspend(std::coroutine_handle<> sleeper);
        void await_resume() noexcept {}
    };
    void news();
    void onBytes();
    void resumeSleeper();

    std::unique_ptr<Link> m_link;
    QString m_lastError;
    double m_scale = 1.0;
    bool m_reconnect = true;
    double m_pauseScale = -1; // negative: the time scale
    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_queue;
    QStringList m_origins;
    // The scopes alive, innermost last; each leaves by its serial (scopes of two coroutines may
    // end in any order).
    std::vector<std::pair<quint64, int>> m_scopes;
    quint64 m_scopeSerial = 0;
    std::coroutine_handle<> m_sleeper;
    bool m_sleeperCounting = false; // the sleeper's Sleep::counting
    QBasicTimer m_deadline;
    quint64 m_exchanges = 0;
    quint64 m_linkGeneration = 0;
    quint64 m_failures = 0;
};

// Awaits the given milliseconds without blocking the event loop.
QCoro::Task<void> pause(int ms);

} // namespace qv

// Failures travel in queued signals, QVariants and test tables.
Q_DECLARE_METATYPE(qv::Failure)
