#include "tools/monitor/exchangemodel.h"
#include "base/tr.h"
#include <QBrush>
#include <QColor>
#include <QDateTime>

namespace qv::tools {

namespace {

QString hex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

const char *const kHeaders[ExchangeModel::ColumnCount] = {
    QT_TRANSLATE_NOOP("qvbench", "时间"), QT_TRANSLATE_NOOP("qvbench", "地址"), QT_TRANSLATE_NOOP("qvbench", "功能"),
    QT_TRANSLATE_NOOP("qvbench", "请求"), QT_TRANSLATE_NOOP("qvbench", "应答"), QT_TRANSLATE_NOOP("qvbench", "结果"),
    QT_TRANSLATE_NOOP("qvbench", "应答时间")};

} // namespace

ExchangeModel::ExchangeModel(QObject *parent, int capacity) : QAbstractTableModel(parent), m_capacity(std::max(1, capacity))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(BatchMs);
    connect(&m_timer, &QTimer::timeout, this, &ExchangeModel::flush);
}

void ExchangeModel::add(const ExchangeRecord &record)
{
    m_batch.push_back(record);
    // A reply read from a serial port may share a read buffer of many kilobytes: the ring keeps
    // a copy of its own bytes, or 10,000 rows would hold 10,000 buffers.
    for (QByteArray *b : {&m_batch.back().request, &m_batch.back().reply})
        if (b->capacity() > b->size() + 32)
            *b = QByteArray(b->constData(), b->size());
    if (m_batch.size() > static_cast<size_t>(m_capacity))
        m_batch.pop_front(); // it would be trimmed at the flush anyway
    if (!m_timer.isActive())
        m_timer.start();
}

void ExchangeModel::flush()
{
    m_timer.stop();
    if (m_batch.empty())
        return;
    const auto incoming = static_cast<qsizetype>(m_batch.size());
    const auto kept = static_cast<qsizetype>(m_rows.size());
    const qsizetype overflow = kept + incoming - m_capacity;
    auto take = [this] {
        for (ExchangeRecord &r : m_batch) {
            const Verdict v = classify(r);
            m_rows.push_back({std::move(r), v});
        }
        m_batch.clear();
    };
    if (overflow >= kept && kept > 0) {
        // Every row shown goes: start over rather than remove and insert.
        beginResetModel();
        m_rows.clear();
        take();
        endResetModel();
    } else {
        if (overflow > 0) {
            beginRemoveRows({}, 0, static_cast<int>(overflow - 1));
            m_rows.erase(m_rows.begin(), m_rows.begin() + overflow);
            endRemoveRows();
        }
        const int first = static_cast<int>(m_rows.size());
        beginInsertRows({}, first, first + static_cast<int>(incoming) - 1);
        take();
        endInsertRows();
    }
    emit flushed();
}

void ExchangeModel::clear()
{
    m_timer.stop();
    beginResetModel();
    m_rows.clear();
    m_batch.clear();
    endResetModel();
    emit flushed();
}

int ExchangeModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ExchangeModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString ExchangeModel::cell(int row, int column, bool longTime) const
{
    const MonitorRow &r = this->row(row);
    const ExchangeRecord &x = r.record;
    switch (column) {
    case Time:
        return QDateTime::fromMSecsSinceEpoch(x.startedMs)
            .toString(longTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss.zzz"));
    case Address:
        return x.request.isEmpty() ? QString() : QString::number(static_cast<std::uint8_t>(x.request[0]));
    case Function:
        return x.request.size() < 2 ? QString() : hex(x.request.mid(1, 1));
    case Request: return hex(x.request);
    case Reply: return hex(x.reply);
    case Result: return outcomeText(r.verdict);
    case ReplyTime:
        // Nothing was written on a closed port, and nothing is read after a broadcast.
        if (x.request.isEmpty() || x.broadcast)
            return {};
        return QStringLiteral("%1 ms").arg(x.elapsedUs / 1000.0, 0, 'f', 1);
    }
    return {};
}

QString ExchangeModel::rowText(int row) const
{
    QStringList cells;
    for (int c = 0; c < ColumnCount; ++c)
        cells << cell(row, c, true);
    return cells.join(QLatin1Char('\t'));
}

QString ExchangeModel::headerText()
{
    QStringList cells;
    for (const char *h : kHeaders)
        cells << QString::fromUtf8(h);
    return cells.join(QLatin1Char('\t'));
}

QVariant ExchangeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: return cell(index.row(), index.column());
    case Qt::ForegroundRole:
        if (row(index.row()).verdict.failed())
            return QBrush(QColor(0xC0, 0, 0));
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Address || index.column() == Function || index.column() == ReplyTime)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant ExchangeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QvTr::tr(kHeaders[section]);
}

ExchangeFilter::ExchangeFilter(ExchangeModel *model, QObject *parent) : QSortFilterProxyModel(parent), m_model(model)
{
    setSourceModel(model);
}

void ExchangeFilter::setAddress(int address)
{
    if (address == m_address)
        return;
    m_address = address;
    invalidateFilter();
}

void ExchangeFilter::setOutcome(int outcome)
{
    if (outcome == m_outcome)
        return;
    m_outcome = outcome;
    invalidateFilter();
}

bool ExchangeFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const MonitorRow &r = m_model->row(sourceRow);
    // A record without an address (refused on a closed port) concerns every module on the line.
    if (m_address >= 0 && r.address() >= 0 && r.address() != m_address)
        return false;
    if (m_outcome == Failures)
        return r.verdict.failed();
    return m_outcome == AllOutcomes || static_cast<int>(r.verdict.outcome) == m_outcome;
}

} // namespace qv::tools
