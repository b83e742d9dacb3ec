#pragma once
#include "bus/bus.h"
#include "tools/monitor/outcome.h"
#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QTimer>
#include <deque>
#include <memory>

namespace qv::tools {

// One exchange as the monitor lists it.
struct MonitorRow {
    ExchangeRecord record;
    Verdict verdict;
    int address() const { return record.request.isEmpty() ? -1 : static_cast<std::uint8_t>(record.request[0]); }
};

// The last exchanges of the bus, oldest first, in a ring of `capacity` rows.
//
// An exchange costs the bus next to nothing here: add() copies its bytes into a slot of a ring
// set up when the model is made (a long frame into a buffer the slot keeps for the next round;
// no buffer of the bus is kept alive) and judges its outcome; nothing is formatted until a cell
// is drawn. The rows added join the list in one insertion at the next
// flush, on a timer (batchInterval(), BatchMs at first; the window lengthens it when its list is
// slow to draw) or by flush(); rows beyond the capacity leave the front in one removal.
// Every row has a serial number, counting every row ever added: rows keep theirs while older
// ones leave the front.
class ExchangeModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Time, Address, Function, Request, Reply, Result, ReplyTime, Origin, ColumnCount };
    static constexpr int DefaultCapacity = 10000;
    static constexpr int BatchMs = 100;

    explicit ExchangeModel(QObject *parent = nullptr, int capacity = DefaultCapacity);
    ~ExchangeModel() override;

    void add(const ExchangeRecord &record); // kept; listed at the next flush
    void flush();                           // the rows added are listed; the oldest beyond capacity go
    void clear();                           // rows listed and waiting
    int capacity() const { return m_capacity; }
    qsizetype batched() const { return static_cast<qsizetype>(m_end - m_listedEnd); }
    void setBatchInterval(int ms);
    int batchInterval() const { return m_timer.interval(); }
    qint64 lastFlushNs() const { return m_lastFlushNs; } // how long the last flush took

    // A listed row (0 is the oldest), rebuilt from the ring.
    MonitorRow row(int i) const;
    Verdict verdict(int row) const;
    int address(int row) const; // -1: nothing was written (a closed port)
    quint64 serial(int row) const { return m_first + static_cast<quint64>(row); }
    quint64 firstSerial() const { return m_first; }

    QString cell(int row, int column, bool longTime = false) const;
    // A row as one line of text, the columns separated by tabs, the time with its date.
    QString rowText(int row) const;
    static QString headerText();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void flushed(); // rows came (or went)

private:
    // One row in one cache line: an exchange writes 64 bytes. Request and reply bytes up to
    // InlineBytes together stay in the slot; longer ones go to a buffer of the slot's own, kept
    // for the next round of the ring.
    static constexpr int InlineBytes = 41;
    struct alignas(64) Slot {
        qint64 startedMs;
        quint32 elapsedUs;
        quint16 requestSize;
        quint16 replySize;
        quint16 origin; // in m_origins, counted from 1; 0: none
        quint8 outcome;
        quint8 exceptionCode;
        quint8 failure;
        bool broadcast;
        bool spilled;
        char bytes[InlineBytes];
    };
    static_assert(sizeof(Slot) == 64);
    size_t at(quint64 serial) const { return serial % m_ringSize; }
    const Slot &slot(quint64 serial) const { return m_slots[at(serial)]; }
    const char *bytes(quint64 serial) const;
    QByteArrayView request(quint64 serial) const { return {bytes(serial), slot(serial).requestSize}; }
    QByteArrayView reply(quint64 serial) const { return {bytes(serial) + slot(serial).requestSize, slot(serial).replySize}; }
    static Verdict verdictOf(const Slot &s) { return {static_cast<Outcome>(s.outcome), s.exceptionCode}; }

    int m_capacity;
    size_t m_ringSize;               // listed rows and rows waiting for the flush
    std::unique_ptr<Slot[]> m_slots;
    std::unique_ptr<QByteArray[]> m_spill; // the long frames, by slot (made with the first one)
    quint64 m_first = 0;             // serial of the oldest listed row
    quint64 m_listedEnd = 0;         // serial after the newest listed row
    quint64 m_end = 0;               // serial after the newest row added
    qint64 m_lastFlushNs = 0;
    QTimer m_timer;
    QStringList m_origins; // the origins seen, each once
};

// What the monitor shows of the ring: every row, or one address, one outcome or every failure.
// Made for the ring: rows come only at the end and leave only at the front, so a flush costs it
// the rows that came and went, never a pass over the whole list; showing every row, it keeps no
// table at all.
class ExchangeFilter : public QAbstractProxyModel {
    Q_OBJECT
public:
    static constexpr int AllOutcomes = -1;
    static constexpr int Failures = -2;

    explicit ExchangeFilter(ExchangeModel *model, QObject *parent = nullptr);

    void setAddress(int address); // -1: every address
    int address() const { return m_address; }
    void setOutcome(int outcome); // an Outcome, AllOutcomes or Failures
    int outcome() const { return m_outcome; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool everything() const { return m_address < 0 && m_outcome == AllOutcomes; }
    bool accepts(int sourceRow) const;
    void rebuild(); // inside a reset
    void onInserted(int first, int last);
    void onAboutToBeRemoved(int first, int last);
    void onRemoved();

    ExchangeModel *m_model;
    int m_address = -1;
    int m_outcome = AllOutcomes;
    int m_count = 0;               // rows shown while showing every row
    std::deque<quint64> m_serials; // serials of the rows shown while filtering, ascending
    int m_removing = 0;            // rows shown that the removal under way takes
};

} // namespace qv::tools
