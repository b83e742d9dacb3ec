/*
 * Moves a session's entries from the caller's thread into a database on a thread of its own.
 * Recorder collects entries and hands them over in batches, through queued calls, to a Writer that
 * lives on a new QThread. The Writer opens its own connection, inserts the session row and writes
 * each batch in one transaction. It reports back through opened, written, failed and closed, which
 * Recorder receives on its own thread. Calls reach the writer in the order they were queued: open
 * first, then batches, then finish. A single-shot watch timer turns a silent writer into a
 * failure, and a process-wide list of writer threads lets the end of the process wait for
 * closings.
 */
#include "tools/records/recorder.h"
#include "base/tr.h"
#include <QAtomicInteger>
#include <QCoreApplication>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <memory>

namespace qv::tools::records {

// Gives the word stored in the entries table's kind column; the empty fallback is reached only for
// a value outside the four enumerators.
QString kindName(Entry::Kind k)
{
    switch (k) {
    case Entry::Kind::Poll: return QStringLiteral("poll");
    case Entry::Kind::Command: return QStringLiteral("command");
    case Entry::Kind::Check: return QStringLiteral("check");
    case Entry::Kind::Point: return QStringLiteral("point");
    }
    return {};
}

// Lives in the writer thread: its connection is made, used and removed there.
class Writer : public QObject {
    Q_OBJECT
public:
    Writer(const Target &t, const SessionHeader &h) : m_target(t), m_header(h)
    {
        // Shared by every Writer and incremented atomically, so no two writers in the process
        // share a connection name.
        static QAtomicInteger<int> serial = 0;
        m_connection = QStringLiteral("qvrecords-%1").arg(serial.fetchAndAddRelaxed(1));
    }

    // The first queued call on the writer thread. It opens the connection, inserts the header and
    // reads its id back through RETURNING, then prepares the one insert that write() reuses for
    // every row. A failure at any of the three steps marks the writer dead and emits failed(), so
    // opened() comes only when all three succeeded.
    void open()
    {
        QString error;
        if (!records::open(m_target, m_connection, &error)) {
            m_dead = true;
            emit failed(error);
            return;
        }
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QSqlQuery s(db);
        s.prepare(QStringLiteral("INSERT INTO sessions (started, panel, title, model, address, port, host, username, "
                                 "voltage_range, current_range) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"));
        // Stored in UTC; the records window converts it back with toLocalTime.
        s.addBindValue(m_header.started.toUTC());
        s.addBindValue(m_header.panel);
        s.addBindValue(m_header.title);
        s.addBindValue(m_header.model);
        s.addBindValue(m_header.address);
        s.addBindValue(m_header.port);
        s.addBindValue(m_header.host);
        s.addBindValue(m_header.user);
        s.addBindValue(m_header.voltage);
        s.addBindValue(m_header.current);
        if (!s.exec() || !s.next()) {
            m_dead = true;
            emit failed(s.lastError().text());
            return;
        }
        m_session = s.value(0).toLongLong();
        m_insert = std::make_unique<QSqlQuery>(db);
        if (!m_insert->prepare(QStringLiteral("INSERT INTO entries (session, time, kind, name, value, request, reply, verdict, "
                                              "caption, unit, number, reference, tolerance, passed) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {
            m_dead = true;
            emit failed(m_insert->lastError().text());
            return;
        }
        emit opened(m_session);
    }

    // Writes one batch in a single transaction. On the first failing insert, or a failing commit,
    // the whole batch is rolled back and the writer turns dead. written() reports the batch size
    // only after a commit, and that is what lowers Recorder's in-flight count. A batch arriving
    // after death is dropped, because the failure was already reported.
    void write(const QVector<Entry> &rows)
    {
        if (m_dead)
            return;
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QString error;
        if (!db.transaction()) {
            error = db.lastError().text();
        } else {
            for (const Entry &e : rows) {
                // Positions follow the column order prepared in open(). A column that does not
                // belong to the entry's kind gets a null: a command row has request and reply but
                // no value, and a poll row has no verdict.
                m_insert->bindValue(0, m_session);
                m_insert->bindValue(1, QDateTime::fromMSecsSinceEpoch(e.ms, Qt::UTC));
                m_insert->bindValue(2, kindName(e.kind));
                m_insert->bindValue(3, e.name);
                m_insert->bindValue(4, e.kind == Entry::Kind::Command ? QVariant() : QVariant(e.value));
                m_insert->bindValue(5, e.kind == Entry::Kind::Command ? QVariant(hex(e.request)) : QVariant());
                m_insert->bindValue(6, e.kind == Entry::Kind::Command ? QVariant(hex(e.reply)) : QVariant());
                m_insert->bindValue(7, e.kind == Entry::Kind::Poll ? QVariant() : QVariant(e.verdict));
                const bool reading = e.kind == Entry::Kind::Poll || e.kind == Entry::Kind::Point;
                m_insert->bindValue(8, reading ? QVariant(e.caption) : QVariant());
                // An empty unit is stored as null rather than as an empty string.
                m_insert->bindValue(9, reading && !e.unit.isEmpty() ? QVariant(e.unit) : QVariant());
                m_insert->bindValue(10, number(reading ? e.number : std::nullopt));
                m_insert->bindValue(11, number(e.kind == Entry::Kind::Point ? e.reference : std::nullopt));
                m_insert->bindValue(12, number(e.kind == Entry::Kind::Point ? e.tolerance : std::nullopt));
                // A verdict is stored as 1 or 0, and an unset one as a null integer.
                m_insert->bindValue(13, e.passed ? QVariant(*e.passed ? 1 : 0) : QVariant(QMetaType(QMetaType::Int)));
                if (!m_insert->exec()) {
                    error = m_insert->lastError().text();
                    break;
                }
            }
            if (error.isEmpty() && !db.commit())
                error = db.lastError().text();
            if (!error.isEmpty())
                db.rollback();
        }
        if (!error.isEmpty()) {
            m_dead = true;
            emit failed(error);
            return;
        }
        emit written(int(rows.size()));
    }

    // The last call the writer receives. It drops the prepared insert before closing the
    // connection. It stamps the session's end only when a session was opened and nothing failed.
    // Then it emits closed() and quits its thread, whose finished signal deletes both the writer
    // and the thread.
    void finish()
    {
        m_insert.reset();
        // The session's end. A database that failed has said so already; one that fails only
        // here loses nothing but this time (a report then takes the last entry's).
        if (!m_dead && m_session != 0) {
            QSqlQuery end(QSqlDatabase::database(m_connection, false));
            end.prepare(QStringLiteral("UPDATE sessions SET ended = ? WHERE id = ?"));
            end.addBindValue(QDateTime::currentDateTimeUtc());
            end.addBindValue(m_session);
            end.exec();
        }
        if (QSqlDatabase::contains(m_connection))
            records::close(m_connection);
        emit closed();
        thread()->quit();
    }

signals:
    void opened(qint64 session);
    void written(int rows);
    void failed(const QString &error);
    void closed();

private:
    // Spaced upper-case hex, e.g. bytes 0x01 0x0A become "01 0A".
    static QString hex(const QByteArray &b) { return QString::fromLatin1(b.toHex(' ').toUpper()); }
    // An absent number becomes a null of type double rather than an invalid QVariant.
    static QVariant number(const std::optional<double> &v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double)); }

    Target m_target;
    SessionHeader m_header;
    QString m_connection;
    qint64 m_session = 0;
    std::unique_ptr<QSqlQuery> m_insert;
    // Set by the first failure; after it, write() drops batches and finish() leaves the session's
    // end unset.
    bool m_dead = false;
};

namespace {

// Writer threads still running; the end of the process waits for them (bounded).
QMutex g_lock;
// Entries turn null once their thread has deleted itself; the constructor prunes them and
// waitForWriters skips them.
QList<QPointer<QThread>> g_threads;

void waitAtExit() { Recorder::waitForWriters(5000); }

} // namespace

// Copies the list under the lock and waits outside it, so other Recorders can still register or
// deregister meanwhile. Each thread gets its own deadline, so the total wait can reach ms times
// the number of threads.
void Recorder::waitForWriters(int ms)
{
    QList<QPointer<QThread>> threads;
    {
        QMutexLocker lock(&g_lock);
        threads = g_threads;
    }
    for (const QPointer<QThread> &t : threads)
        if (t)
            t->wait(QDeadlineTimer(ms));
}

Recorder::Recorder(const Target &target, const SessionHeader &header, QObject *parent)
    : QObject(parent), m_target(target)
{
    // Registers the exit wait once per process, on the first Recorder built.
    static const bool routine = [] {
        qAddPostRoutine(waitAtExit);
        return true;
    }();
    Q_UNUSED(routine);

    // The thread has no parent and can outlive this Recorder; finish() quits it, and its finished
    // signal deletes it and the writer.
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("qvrecords"));
    auto *w = new Writer(target, header);
    m_writer = w;
    w->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, w, &QObject::deleteLater);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    // Arriving from another thread, these signals are queued. The session id now switches the
    // watch from the open limit to the stall limit.
    connect(w, &Writer::opened, this, [this](qint64 id) {
        m_session = id;
        watch();
        emit opened(id);
    });
    connect(w, &Writer::written, this, &Recorder::onWritten);
    connect(w, &Writer::failed, this, [this](const QString &why) { fail(why); });
    connect(w, &Writer::closed, this, [this] {
        m_done = true;
        m_watch.stop();
        emit finished();
    });
    m_watch.setSingleShot(true);
    connect(&m_watch, &QTimer::timeout, this, &Recorder::onStalled);
    {
        QMutexLocker lock(&g_lock);
        g_threads.removeAll(nullptr);
        g_threads << m_thread;
    }
    m_thread->start();
    // Queued so that open() runs on the writer thread; the watch started next gives it kOpenMs to
    // answer.
    QMetaObject::invokeMethod(w, &Writer::open, Qt::QueuedConnection);
    watch();

    m_timer.setInterval(kFlushMs);
    connect(&m_timer, &QTimer::timeout, this, &Recorder::flush);
    m_timer.start();
}

Recorder::~Recorder()
{
    // Whatever was collected is still written; the writer closes and its thread ends by itself.
    stop();
}

// Only while recording; afterwards entries are dropped uncounted. The entry that brings the
// pending count to kFlushRows schedules one flush. m_soon keeps further adds from scheduling more
// until it runs.
void Recorder::add(Entry e)
{
    if (m_state != State::Recording)
        return;
    ++m_collected;
    m_pending.append(std::move(e));
    if (m_pending.size() >= kFlushRows && !m_soon) {
        // Never inside the caller (a poll tick): on the next turn of the loop.
        m_soon = true;
        QTimer::singleShot(0, this, &Recorder::flush);
    }
}

// Hands all pending entries over as one batch. Pending plus in-flight entries may not exceed
// kBacklogRows; e.g. 99,800 in flight and 300 pending fails the recording instead. The QPointer
// copy makes the queued call do nothing if the writer is gone.
void Recorder::flush()
{
    m_soon = false;
    if (m_pending.isEmpty() || m_state == State::Failed || !m_writer)
        return;
    if (m_inFlight + m_pending.size() > kBacklogRows) {
        fail(QvTr::tr("数据库长时间没有完成写入"));
        return;
    }
    m_inFlight += m_pending.size();
    // Started only when idle, so a stream of batches cannot push the deadline out; only a
    // committed batch restarts it.
    if (!m_watch.isActive())
        watch();
    QVector<Entry> batch;
    batch.swap(m_pending);
    QMetaObject::invokeMethod(m_writer, [w = m_writer, batch = std::move(batch)] {
        if (w)
            w->write(batch);
    }, Qt::QueuedConnection);
}

// Flushes while still recording so the last entries are queued before finish(), then marks the
// state stopped. finish() is queued at most once, from here or from fail().
void Recorder::stop()
{
    if (m_state == State::Recording) {
        flush();
        m_state = State::Stopped;
    }
    m_timer.stop();
    if (!m_finishSent && m_writer) {
        m_finishSent = true;
        QMetaObject::invokeMethod(m_writer, &Writer::finish, Qt::QueuedConnection);
        if (!m_watch.isActive())
            watch();
    }
}

// Restarting the watch measures the next stall from this commit.
void Recorder::onWritten(int n)
{
    m_written += n;
    m_inFlight -= n;
    watch();
}

// For PostgreSQL, the target's timeout in seconds, e.g. 5 becomes 5000 ms; any other target uses
// kStallMs.
int Recorder::stallMs() const
{
    return m_target.kind == Target::Kind::Postgres ? m_target.timeoutS * 1000 : kStallMs;
}

void Recorder::watch()
{
    // Work is in hand before the session opens, while batches are in flight, or after finish() was
    // queued, unless the recording failed or the writer closed.
    const bool inHand = m_state != State::Failed && !m_done && (m_session == 0 || m_inFlight > 0 || m_finishSent);
    if (inHand)
        m_watch.start(m_session == 0 ? kOpenMs : stallMs());
    else
        m_watch.stop();
}

void Recorder::onStalled()
{
    // The writer hangs inside the database's client library (a server that was stopped, a
    // network that swallows packets): nothing more is handed to it, and the end of the process
    // does not wait for it.
    {
        QMutexLocker lock(&g_lock);
        g_threads.removeAll(m_thread);
    }
    // Names whichever deadline passed, in whole seconds.
    fail(m_session == 0 ? QvTr::tr("%1 秒内没有打开").arg(kOpenMs / 1000)
                        : QvTr::tr("%1 秒内没有完成写入").arg(stallMs() / 1000));
}

// Runs once. The lost count is in-flight plus pending entries; the pending ones are dropped and
// both timers stopped. finish() is still queued so the writer closes its connection.
void Recorder::fail(const QString &why)
{
    if (m_state == State::Failed)
        return;
    m_state = State::Failed;
    const qint64 lost = m_inFlight + m_pending.size();
    m_pending.clear();
    m_timer.stop();
    m_watch.stop();
    if (!m_finishSent && m_writer) {
        m_finishSent = true;
        QMetaObject::invokeMethod(m_writer, &Writer::finish, Qt::QueuedConnection);
    }
    // A blank reason gets a generic text, and the target's password, if set, is masked wherever
    // the driver's text contains it.
    QString reason = why.trimmed().isEmpty() ? QvTr::tr("未知错误") : why.trimmed();
    if (!m_target.password.isEmpty())
        reason.replace(m_target.password, QStringLiteral("****"));
    // Only what was committed is said to be kept; a database that never opened kept nothing.
    if (m_session == 0)
        emit failed(QvTr::tr("测试记录没有开始：无法打开数据库 %1（%2）。").arg(m_target.shown(), reason));
    else if (lost == 0)
        emit failed(QvTr::tr("测试记录已停止：无法写入数据库 %1（%2）。此前写入的 %3 条记录已保存。")
                        .arg(m_target.shown(), reason)
                        .arg(m_written));
    else
        emit failed(QvTr::tr("测试记录已停止：无法写入数据库 %1（%2）。此前写入的 %3 条记录已保存，其后的 %4 条未能保存。")
                        .arg(m_target.shown(), reason)
                        .arg(m_written)
                        .arg(lost));
}

} // namespace qv::tools::records

#include "recorder.moc"
