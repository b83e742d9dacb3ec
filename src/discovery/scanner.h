#pragma once
#include "bus/bus.h"
#include "bus/seriallink.h"
#include "core/modulelist.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace qv {
class Session;

// What to scan: an address range (both ends included) and the two scan options.
struct ScanOptions {
    int from = 0;
    int to = 250;
    bool battery = false;  // battery monitors: identity block at 0x0203, content not decoded
    bool extended = false; // extended register block: identity block at 0x00F0
    // The fast scan (快速搜索) when above 0: probes back to back instead of one per 100 ms
    // tick, each waiting at most this long (see fastProbeLimitMs), each retried `retries` times
    // when no identity came back.
    int fastLimitMs = 0;
    int retries = 0;
};

// The fast scan's choice: on or off, the margin on top of the wire time, the retries.
struct FastScan {
    static constexpr int kDefaultMarginMs = 40;
    static constexpr int kMaxMarginMs = 2000;
    static constexpr int kMaxRetries = 5;
    bool on = false;
    int marginMs = kDefaultMarginMs;
    int retries = 0;
};

// The fast scan's time limit per probe: the identity read's wire time at the line's speed and
// format (the 8-byte request and the 21-byte reply, 10 or 11 bits a byte) plus the margin for
// the module's turnaround and the adapter's delivery. 9600,n,8,1 with the default margin: 31 + 40 ms.
int fastProbeLimitMs(const LineSettings &line, int marginMs = FastScan::kDefaultMarginMs);

// The session's fast-scan choice, as the search dialog leaves it for the scan window.
FastScan &fastScanChoice(const Session *session);

// One module that answered the identity read (the found-modules list keeps these).
using ScanHit = FoundModule;

// Start register of the identity read for these options.
int identityRegister(const ScanOptions &o);

// Decodes a 21-byte identity reply; nullopt for any other length.
std::optional<ScanHit> decodeIdentity(int address, const QByteArray &reply, bool battery);

// Checks the two range texts of the search dialog: whole numbers 0..255, start not above end.
// Returns the error message for the operator, or an empty string when the range is sound.
QString checkScanRange(const QString &startText, const QString &endText, int *from = nullptr, int *to = nullptr);

// The identity read of one address: input left on the line is discarded first (a late or
// repeated reply of the address before must not spoil this one), then more than 20 bytes are
// awaited for 0.3 s (the fast scan: its own limit) and exactly 21 accepted.
Request identityRequest(int address, const ScanOptions &o);

// The scan engine shared by the scan window and the headless scan: one address per tick of
// Timer1 (100 ms, scaled by the bus's time scale). A tick whose exchange still waits makes the
// following ticks pass without sending, so exchanges never overlap and every address is polled once.
// The fast scan polls the addresses one after the other without the timer.
class Scanner : public QObject {
    Q_OBJECT
public:
    Scanner(Bus &bus, const ScanOptions &options, QObject *parent = nullptr);
    ~Scanner() override;

    void start();
    void stop(); // no more ticks; an exchange in flight is dropped
    bool running() const { return m_timer.isActive() || m_fastRunning; }
    bool foundAny() const { return m_found; }
    int currentAddress() const { return m_address; }
    int total() const { return m_options.to - m_options.from + 1; }
    int done() const { return m_done; }
    int foundCount() const { return m_foundCount; }
    const ScanOptions &options() const { return m_options; }

signals:
    void addressChanged(int address); // the address the tick is about to poll
    void found(const qv::ScanHit &hit);
    void progress(int done, int total); // addresses polled so far of the range
    void finished(bool foundAny);     // the range is done (not emitted after stop())
    void failed(const QString &message); // the port closed or failed; the scan has stopped

private:
    void onTick();
    QCoro::Task<void> tick();
    QCoro::Task<void> runFast(quint64 run);
    bool fastGoing(quint64 run) const { return m_fastRunning && run == m_fastRun; }

    Bus &m_bus;
    ScanOptions m_options;
    QTimer m_timer;
    int m_address = 0;
    bool m_found = false;
    int m_foundCount = 0;
    int m_done = 0;
    bool m_inTick = false;
    bool m_fastRunning = false;
    quint64 m_fastRun = 0; // a stopped run's loop must not carry on in a later one
};

} // namespace qv
