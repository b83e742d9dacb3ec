#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace qv {
class Bus;

// What to scan: an address range (both ends included) and the two scan options.
struct ScanOptions {
    int from = 0;
    int to = 250;
    bool battery = false;  // battery monitors: identity block at 0x0203, content not decoded
    bool extended = false; // extended register block: identity block at 0x00F0
};

// One module that answered the identity read.
struct ScanHit {
    int address = 0;
    QString model;   // up to the first NUL byte
    int voltage = 0; // rated ranges, unsigned 16-bit
    int current = 0;
    QStringList row; // the four list texts: "12(0CH)", model, " 250V", " 5A"
};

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
    const ScanOptions &options() const { return m_options; }

signals:
    void addressChanged(int address); // the address the tick is about to poll
    void found(const qv::ScanHit &hit);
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
    bool m_inTick = false;
};

} // namespace qv
