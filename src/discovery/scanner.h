#pragma once
#include "bus/bus.h"
#include "core/modulelist.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace qv {

// What to scan: an address range (both ends included) and the two scan options.
struct ScanOptions {
    int from = 0;
    int to = 250;
    bool battery = false;  // battery monitors: identity block at 0x0203, content not decoded
    bool extended = false; // extended register block: identity block at 0x00F0
};

// One module that answered the identity read (the found-modules list keeps these).
using ScanHit = FoundModule;

// The list texts of a found module.
QString addressText(int address); // 12 -> "12(0CH)", 250 -> "250(0FAH)"
QStringList scanRow(int address, const QString &model, int voltage, int current);

// Start register of the identity read for these options.
int identityRegister(const ScanOptions &o);

// Decodes a 21-byte identity reply; nullopt for any other length.
std::optional<ScanHit> decodeIdentity(int address, const QByteArray &reply, bool battery);

// Checks the two range texts of the search dialog: whole numbers 0..255, start not above end.
// Returns the error message for the operator, or an empty string when the range is sound.
QString checkScanRange(const QString &startText, const QString &endText, int *from = nullptr, int *to = nullptr);

// The identity read of one address: input left on the line is discarded first (a late or
// repeated reply of the address before must not spoil this one), then more than 20 bytes are
// awaited for 0.3 s and exactly 21 accepted.
Request identityRequest(int address, const ScanOptions &o);

// The scan engine shared by the scan window and the headless scan: one address per tick of
// Timer1 (100 ms, scaled by the bus's time scale). A tick whose exchange still waits makes the
// following ticks pass without sending, so exchanges never overlap and every address is polled once.
class Scanner : public QObject {
    Q_OBJECT
public:
    Scanner(Bus &bus, const ScanOptions &options, QObject *parent = nullptr);
    ~Scanner() override;

    void start();
    void stop(); // no more ticks; an exchange in flight is dropped
    bool running() const { return m_timer.isActive(); }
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

    Bus &m_bus;
    ScanOptions m_options;
    QTimer m_timer;
    int m_address = 0;
    bool m_found = false;
    int m_foundCount = 0;
    int m_done = 0;
    bool m_inTick = false;
};

} // namespace qv
