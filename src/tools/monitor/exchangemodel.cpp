/*
 * Keeps the bus's recent exchanges for the monitor and filters them for display. ExchangeModel
 * writes each exchange into a preallocated ring of twice-capacity 64-byte slots, with long frames
 * in per-slot spill buffers. It publishes the waiting rows to views only at flush, which also
 * trims the front to capacity with a single removal or a reset. Rows are addressed by serial: a
 * row's slot is its serial modulo the ring size, and text is formatted only when a cell is asked
 * for. ExchangeFilter follows the model's insert, remove and reset signals, either passing rows
 * straight through by count or keeping the ascending serials of the rows it accepts; it reads the
 * serials of leaving rows in the about-to-be-removed step, before the model advances its front.
 */
#include "tools/monitor/exchangemodel.h"
#include "base/tr.h"
#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <cstring>
#include <vector>

namespace qv::tools {

namespace {

// "01 03 00 50": two upper-case digits a byte, one blank between.
QString hex(QByteArrayView bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    if (bytes.isEmpty())
        return {};
    // The text is sized 3n-1 and prefilled with blanks, so the loop writes only digits; the bytes
    // 0x01 0x03 give the five characters "01 03". The empty check keeps 3*0-1 from being asked
    // for.
    QString text(3 * bytes.size() - 1, QLatin1Char(' '));
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i, out += 3) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        out[0] = QLatin1Char(digits[b >> 4]);
        out[1] = QLatin1Char(digits[b & 15]);
    }
    return text;
}

// Source texts marked for translation: headerData passes them through QvTr::tr, while headerText
// joins them untranslated.
const char *const kHeaders[ExchangeModel::ColumnCount] = {
    QT_TRANSLATE_NOOP("qvbench", "时间"), QT_TRANSLATE_NOOP("qvbench", "地址"), QT_TRANSLATE_NOOP("qvbench", "功能"),
    QT_TRANSLATE_NOOP("qvbench", "请求"), QT_TRANSLATE_NOOP("qvbench", "应答"), QT_TRANSLATE_NOOP("qvbench", "结果"),
    QT_TRANSLATE_NOOP("qvbench", "应答时间"), QT_TRANSLATE_NOOP("qvbench", "来源")};

} // namespace

// Twice the capacity, so a full list of capacity rows and up to as many waiting rows fit at once;
// m_capacity is at least 1, so the ring has at least two slots.
ExchangeModel::ExchangeModel(QObject *parent, int capacity)
    : QAbstractTableModel(parent), m_capacity(std::max(1, capacity)), m_ringSize(2 * static_cast<size_t>(m_capacity)),
      m_slots(new Slot[m_ringSize]()) // written through once: its pages are the process's before the first exchange
{
    // Single-shot: add() starts it with the first row of a batch, so a row waits at most one
    // interval before flush lists it.
    m_timer.setSingleShot(true);
    m_timer.setInterval(BatchMs);
    connect(&m_timer, &QTimer::timeout, this, &ExchangeModel::flush);
}

ExchangeModel::~ExchangeModel() = default;

void ExchangeModel::setBatchInterval(int ms) { m_timer.setInterval(std::max(1, ms)); }

void ExchangeModel::add(const ExchangeRecord &record)
{
    // The ring holds a capacity of listed rows and as many waiting: more than that in one batch
    // interval (a bus beyond 100,000 exchanges a second) lists them at once.
    if (m_end - m_first == m_ringSize)
        flush();
    const size_t i = at(m_end);
    Slot &s = m_slots[i];
    const Verdict v = classify(record);
    s.startedMs = record.startedMs;
    // A negative duration becomes 0, and anything beyond 32 bits becomes 0xFFFFFFFF microseconds.
    s.elapsedUs = static_cast<quint32>(std::clamp<qint64>(record.elapsedUs, 0, 0xFFFFFFFF));
    s.outcome = static_cast<quint8>(v.outcome);
    s.exceptionCode = static_cast<quint8>(v.exceptionCode);
    s.failure = static_cast<quint8>(record.failure);
    s.broadcast = record.broadcast;
    s.origin = 0;
    // Each origin is stored once in m_origins and referred to by its index plus one. Once the
    // table holds 0xFFFF names, an unseen origin keeps index -1 and so gets slot value 0, meaning
    // no origin.
    if (!record.origin.isEmpty()) {
        qsizetype at = m_origins.indexOf(record.origin);
        if (at < 0 && m_origins.size() < 0xFFFF) {
            m_origins.append(record.origin);
            at = m_origins.size() - 1;
        }
        s.origin = static_cast<quint16>(at + 1);
    }
    // Frames longer than 0xFFFF bytes are cut to fit the 16-bit sizes. An 8-byte request with a
    // 37-byte reply totals 45, more than InlineBytes (41), so it spills; 8 plus 33 stays inline.
    const auto requestSize = std::min<qsizetype>(record.request.size(), 0xFFFF);
    const auto replySize = std::min<qsizetype>(record.reply.size(), 0xFFFF);
    s.requestSize = static_cast<quint16>(requestSize);
    s.replySize = static_cast<quint16>(replySize);
    s.spilled = requestSize + replySize > InlineBytes;
    char *to = s.bytes;
    if (s.spilled) {
        // The spill array gets one buffer per slot the first time any frame spills, and nothing
        // here releases it.
        if (!m_spill)
            m_spill.reset(new QByteArray[m_ringSize]);
        m_spill[i].resize(requestSize + replySize); // keeps the buffer of an earlier round of the ring
        to = m_spill[i].data();
    }
    // Request and reply lie back to back, request first; request() and reply() cut them apart by
    // requestSize.
    if (requestSize)
        std::memcpy(to, record.request.constData(), static_cast<size_t>(requestSize));
    if (replySize)
        std::memcpy(to + requestSize, record.reply.constData(), static_cast<size_t>(replySize));
    // The row is stored but not yet listed: rowCount stops at m_listedEnd until flush.
    ++m_end;
    if (!m_timer.isActive())
        m_timer.start();
}

const char *ExchangeModel::bytes(quint64 serial) const
{
    const size_t i = at(serial);
    // The spilled flag of the slot's current row decides, so a spill buffer left from an earlier
    // round is ignored when the current frames fit inline.
    return m_slots[i].spilled ? m_spill[i].constData() : m_slots[i].bytes;
}

void ExchangeModel::flush()
{
    // Stopped first, so a direct call does not leave a pending timeout that flushes again; the
    // next add restarts it.
    m_timer.stop();
    if (m_end == m_listedEnd)
        return;
    QElapsedTimer clock;
    clock.start();
    const quint64 listed = m_listedEnd - m_first;
    const quint64 total = m_end - m_first;
    // Only the newest capacity rows survive. With capacity 10000, 10000 listed and 3000 waiting,
    // total is 13000 and drop is 3000: listed rows 0..2999 are removed, then the 3000 waiting rows
    // are inserted as rows 7000..9999.
    const quint64 drop = total > static_cast<quint64>(m_capacity) ? total - m_capacity : 0;
    // When the drop takes every listed row (10000 listed and 12000 waiting give a drop of 12000),
    // one reset replaces a removal plus an insertion; the new front may even skip waiting rows
    // that were never shown.
    if (drop >= listed && listed > 0) {
        // Every row listed goes: start over rather than remove and insert.
        beginResetModel();
        m_first += drop;
        m_listedEnd = m_end;
        endResetModel();
    } else {
        if (drop > 0 && listed > 0) {
            // m_first advances between begin and end, so the proxy's about-to-be-removed handler
            // still sees the old serials of the rows that go.
            beginRemoveRows({}, 0, static_cast<int>(drop - 1));
            m_first += drop;
            endRemoveRows();
        } else if (drop > 0) {
            m_first += drop; // nothing listed yet: only rows that were never shown go
            m_listedEnd = m_first;
        }
        // The insertion runs from the first unlisted row to the newest. With nothing listed, 12000
        // waiting and capacity 10000, the drop is 2000 and rows 0..9999 are inserted.
        const int first = static_cast<int>(m_listedEnd - m_first);
        beginInsertRows({}, first, static_cast<int>(m_end - m_first) - 1);
        m_listedEnd = m_end;
        endInsertRows();
    }
    // The span includes the model-change signals emitted inside it; lastFlushNs() hands it out.
    m_lastFlushNs = clock.nsecsElapsed();
    emit flushed();
}

void ExchangeModel::clear()
{
    m_timer.stop();
    beginResetModel();
    // Listed and waiting rows both go by moving the front to m_end; slots and spill buffers stay
    // allocated, and serials keep counting.
    m_first = m_listedEnd = m_end;
    endResetModel();
    emit flushed();
}

MonitorRow ExchangeModel::row(int i) const
{
    const quint64 n = serial(i);
    const Slot &s = slot(n);
    MonitorRow r;
    r.record.startedMs = s.startedMs;
    r.record.elapsedUs = s.elapsedUs;
    // The bytes are copied out of the ring, so the returned row stays valid after its slot is
    // reused.
    r.record.request = request(n).toByteArray();
    r.record.reply = reply(n).toByteArray();
    r.record.failure = static_cast<Failure>(s.failure);
    r.record.exceptionCode = s.exceptionCode;
    r.record.broadcast = s.broadcast;
    // Stored as index plus one; value() gives an empty string for an index outside the table.
    r.record.origin = s.origin ? m_origins.value(s.origin - 1) : QString();
    r.verdict = verdictOf(s);
    return r;
}

Verdict ExchangeModel::verdict(int row) const { return verdictOf(slot(serial(row))); }

int ExchangeModel::address(int row) const
{
    const quint64 n = serial(row);
    // The first request byte is the address; an empty request gives -1, which the filter lets
    // through any address filter.
    return slot(n).requestSize ? static_cast<std::uint8_t>(bytes(n)[0]) : -1;
}

int ExchangeModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_listedEnd - m_first);
}

int ExchangeModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString ExchangeModel::cell(int row, int column, bool longTime) const
{
    const quint64 n = serial(row);
    const Slot &s = slot(n);
    const QByteArrayView req = request(n);
    switch (column) {
    case Time:
        // longTime adds the date; rowText asks for it, so copied lines carry the day.
        return QDateTime::fromMSecsSinceEpoch(s.startedMs)
            .toString(longTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss.zzz"));
    case Address:
        return req.isEmpty() ? QString() : QString::number(static_cast<std::uint8_t>(req[0]));
    case Function:
        // The function code is the request's second byte: "03" for the request 01 03 00 50.
        return req.size() < 2 ? QString() : hex(req.sliced(1, 1));
    case Request: return hex(req);
    case Reply: return hex(reply(n));
    case Result: return outcomeText(verdictOf(s));
    case ReplyTime:
        // Nothing was written on a closed port, and nothing is read after a broadcast.
        if (req.isEmpty() || s.broadcast)
            return {};
        // Microseconds to milliseconds with one decimal: 12345 us shows as "12.3 ms".
        return QStringLiteral("%1 ms").arg(s.elapsedUs / 1000.0, 0, 'f', 1);
    case Origin: return s.origin ? m_origins.value(s.origin - 1) : QString();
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
    // Rows past rowCount are waiting rows not yet listed, so they give nothing.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: return cell(index.row(), index.column());
    case Qt::ForegroundRole:
        // A failed exchange is drawn in dark red in every column.
        if (verdict(index.row()).failed())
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

ExchangeFilter::ExchangeFilter(ExchangeModel *model, QObject *parent) : QAbstractProxyModel(parent), m_model(model)
{
    // The ring adds rows only at its end and takes them only from its front (see ExchangeModel).
    setSourceModel(model);
    // Only first and last are passed on, since the source has no parent rows.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) { onInserted(first, last); });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { onAboutToBeRemoved(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ExchangeFilter::onRemoved);
    // A source reset is mirrored: begin here, and on modelReset the list is rebuilt from the new
    // rows before the end.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &ExchangeFilter::beginResetModel);
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        rebuild();
        endResetModel();
    });
    rebuild();
}

void ExchangeFilter::setAddress(int address)
{
    // Setting the same filter again emits nothing; any change rebuilds the whole list inside one
    // reset.
    if (address == m_address)
        return;
    beginResetModel();
    m_address = address;
    rebuild();
    endResetModel();
}

void ExchangeFilter::setOutcome(int outcome)
{
    if (outcome == m_outcome)
        return;
    beginResetModel();
    m_outcome = outcome;
    rebuild();
    endResetModel();
}

bool ExchangeFilter::accepts(int sourceRow) const
{
    // A record without an address (refused on a closed port) concerns every module on the line.
    if (m_address >= 0) {
        const int a = m_model->address(sourceRow);
        if (a >= 0 && a != m_address)
            return false;
    }
    if (m_outcome == AllOutcomes)
        return true;
    const Verdict v = m_model->verdict(sourceRow);
    return m_outcome == Failures ? v.failed() : static_cast<int>(v.outcome) == m_outcome;
}

void ExchangeFilter::rebuild()
{
    m_serials.clear();
    m_removing = 0;
    const int rows = m_model->rowCount();
    // Showing every row, only the count is kept and source row r is proxy row r. Filtering, the
    // source is scanned once and the accepted serials are stored in ascending order.
    m_count = everything() ? rows : 0;
    if (everything())
        return;
    for (int r = 0; r < rows; ++r)
        if (accepts(r))
            m_serials.push_back(m_model->serial(r));
}

void ExchangeFilter::onInserted(int first, int last)
{
    if (everything()) {
        beginInsertRows({}, m_count, m_count + (last - first));
        m_count += last - first + 1;
        endInsertRows();
        return;
    }
    // New rows always come after every stored serial, so appending keeps m_serials ascending; a
    // batch with no accepted row emits nothing.
    std::vector<quint64> taken;
    for (int r = first; r <= last; ++r)
        if (accepts(r))
            taken.push_back(m_model->serial(r));
    if (taken.empty())
        return;
    const int at = static_cast<int>(m_serials.size());
    beginInsertRows({}, at, at + static_cast<int>(taken.size()) - 1);
    m_serials.insert(m_serials.end(), taken.begin(), taken.end());
    endInsertRows();
}

void ExchangeFilter::onAboutToBeRemoved(int first, int last)
{
    Q_UNUSED(first) // always 0: the ring's front
    if (everything()) {
        m_removing = last + 1;
    } else {
        // serial(last)+1 is the serial of the first row that stays, and the number of stored
        // serials below it is how many proxy rows leave. With source rows 0..4 (serials 100..104)
        // going and {101, 103, 107} stored, the bound gives 2, so proxy rows 0..1 go.
        const quint64 end = m_model->serial(last) + 1;
        m_removing = static_cast<int>(std::lower_bound(m_serials.begin(), m_serials.end(), end) - m_serials.begin());
    }
    // When no shown row is taken, no removal is begun and onRemoved does nothing, which keeps
    // begin and end paired.
    if (m_removing > 0)
        beginRemoveRows({}, 0, m_removing - 1);
}

void ExchangeFilter::onRemoved()
{
    if (m_removing <= 0)
        return;
    // The bookkeeping changes only now, so between begin and end the proxy still answers with the
    // old rows.
    if (everything())
        m_count -= m_removing;
    else
        m_serials.erase(m_serials.begin(), m_serials.begin() + m_removing);
    m_removing = 0;
    endRemoveRows();
}

QModelIndex ExchangeFilter::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= ExchangeModel::ColumnCount)
        return {};
    return createIndex(row, column);
}

QModelIndex ExchangeFilter::parent(const QModelIndex &) const { return {}; }

int ExchangeFilter::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return everything() ? m_count : static_cast<int>(m_serials.size());
}

int ExchangeFilter::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ExchangeModel::ColumnCount; }

QModelIndex ExchangeFilter::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.model() != this)
        return {};
    const int row = everything() ? proxyIndex.row()
                                 : static_cast<int>(m_serials[static_cast<size_t>(proxyIndex.row())] - m_model->firstSerial());
    return m_model->index(row, proxyIndex.column());
}

QModelIndex ExchangeFilter::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != m_model)
        return {};
    if (everything())
        return index(sourceIndex.row(), sourceIndex.column());
    const quint64 serial = m_model->serial(sourceIndex.row());
    // A source row this filter rejected has no serial here and maps to an invalid index.
    const auto at = std::lower_bound(m_serials.begin(), m_serials.end(), serial);
    if (at == m_serials.end() || *at != serial)
        return {};
    return index(static_cast<int>(at - m_serials.begin()), sourceIndex.column());
}

QVariant ExchangeFilter::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The columns are the ring's own; a row's header is its place in this list.
    if (orientation == Qt::Horizontal)
        return m_model->headerData(section, orientation, role);
    return QAbstractProxyModel::headerData(section, orientation, role);
}

} // namespace qv::tools
