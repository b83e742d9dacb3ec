#pragma once
#include "bus/bus.h"
#include "tools/monitor/outcome.h"
#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <deque>

namespace qv::tools {

struct MonitorRow {
    ExchangeRecord record;
    Verdict verdict;
    int address() const { return record.request.isEmpty() ? -1 : static_cast<std::uint8_t>(record.request[0]); }
};

// The last exchanges of the bus, oldest first, in a ring of `capacity` rows. A record joins
// a batch first; the batch becomes rows on a short timer (or flush()), so a fast bus inserts
// rows a few times a second instead of once per exchange, and the view lays out that often.
class ExchangeModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Time, Address, Function, Request, Reply, Result, ReplyTime, ColumnCount };
    static constexpr int DefaultCapacity = 10000;
    static constexpr int BatchMs = 100;

    explicit ExchangeModel(QObject *parent = nullptr, int capacity = DefaultCapacity);

    void add(const ExchangeRecord &record); // joins the batch
    void flush();                           // the batch becomes rows; the oldest rows beyond capacity go
    void clear();                           // rows and batch
    int capacity() const { return m_capacity; }
    qsizetype batched() const { return static_cast<qsizetype>(m_batch.size()); }

    const MonitorRow &row(int i) const { return m_rows[static_cast<size_t>(i)]; }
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
    int m_capacity;
    std::deque<MonitorRow> m_rows;
    std::deque<ExchangeRecord> m_batch;
    QTimer m_timer;
};

// What the monitor shows of the ring: every row, or one address, one outcome or every failure.
class ExchangeFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    static constexpr int AllOutcomes = -1;
    static constexpr int Failures = -2;

    explicit ExchangeFilter(ExchangeModel *model, QObject *parent = nullptr);

    void setAddress(int address); // -1: every address
    int address() const { return m_address; }
    void setOutcome(int outcome); // an Outcome, AllOutcomes or Failures
    int outcome() const { return m_outcome; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    ExchangeModel *m_model;
    int m_address = -1;
    int m_outcome = AllOutcomes;
};

} // namespace qv::tools
