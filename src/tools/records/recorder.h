#pragma once
#include "tools/records/database.h"
#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <QTimer>
#include <QVector>

class QThread;

namespace qv::tools::records {

class Writer;

// One row of a session: a reading of a good poll, one exchange of a command, the verdict of an
// automatic check, or one value the check held against its point.
struct Entry {
    enum class Kind { Poll, Command, Check, Point };
    qint64 ms = 0; // wall-clock time, ms since the epoch
    Kind kind = Kind::Poll;
    QString name{};       // poll, point: the reading's control; command: what sent it; check: its control
    QString value{};      // poll, point: the reading's text as shown; check: its points
    QByteArray request{}; // command: the frame written
    QByteArray reply{};   // command: the bytes read
    QString verdict{};    // command: the exchange's outcome; check: the summary; point: "合格" or "超标"
    QString caption{};    // poll, point: the reading's caption ("I1")
    QString unit{};       // poll, point: its unit ("A")
    std::optional<double> number{};    // poll, point: the number it shows
    std::optional<double> reference{}; // point: the value the point asks for
    std::optional<double> tolerance{}; // point: how far the reading may lie from it, either way
    std::optional<bool> passed{};      // check, point: the verdict, whatever the language
};
QString kindName(Entry::Kind k); // "poll", "command", "check", "point"

// What a session is about.
struct SessionHeader {
    QDateTime started;
    QString panel; // the form name
    QString model;
    int address = 0;
    QString port;
    QString host; // the bench: this machine's name
    QString title{}; // the panel's window title, as the operator knows it
    QString user{};  // who was logged on at the bench
    double voltage = 0; // the module's ranges (0: not known)
    double current = 0;
};

// Writes a session's entries in batches. Entries are collected in memory and handed every
// half second (or every kFlushRows entries, on the next turn of the event loop) to a writer
// thread with its own connection, which writes each batch in one transaction with a prepared
// statement. The caller's thread never waits for the database: a server that stalls costs a
// poll tick nothing. A database that fails stops the recording: failed() comes once, nothing
// more is collected, and every batch committed before stays. A database that does not answer
// counts as failed: one that has not opened within kOpenMs, or that has work handed to it
// (a batch, the closing) and has not finished any of it for stallMs(): a PostgreSQL server
// its address's connect_timeout (5 s by default), an SQLite file kStallMs.
class Recorder : public QObject {
    Q_OBJECT
public:
    static constexpr int kFlushMs = 500;
    static constexpr int kFlushRows = 500;
    // Entries handed over but not yet written: beyond this the database is not keeping up and
    // the recording stops rather than fill the memory.
    static constexpr int kBacklogRows = 100000;
    static constexpr int kOpenMs = 30000;
    static constexpr int kStallMs = 10000;

    Recorder(const Target &target, const SessionHeader &header, QObject *parent = nullptr);
    // Stops (what was collected is still written); the writer ends on its own.
    ~Recorder() override;

    const Target &target() const { return m_target; }
    int stallMs() const;
    bool recording() const { return m_state == State::Recording; }
    bool hasFailed() const { return m_state == State::Failed; }
    qint64 session() const { return m_session; } // 0 until opened()
    qint64 written() const { return m_written; } // entries committed so far
    qint64 collected() const { return m_collected; } // entries taken by add() while recording
    bool closed() const { return m_done; }        // the writer has closed the database

    void add(Entry e);
    // Hands what was collected to the writer now.
    void flush();
    // Flushes and closes: finished() follows once the writer is done.
    void stop();

    // Waits (at most `ms` each) for every writer still closing: called once at the end of the
    // process so that no batch is cut off.
    static void waitForWriters(int ms);

signals:
    void opened(qint64 session);
    // Once; the message names the database (never its password), why, and how many entries
    // were kept and lost.
    void failed(const QString &message);
    // The writer closed the database (after stop() or a failure).
    void finished();

private:
    enum class State { Recording, Stopped, Failed };
    void fail(const QString &why);
    void onWritten(int n);
    // The watch on the writer: runs while it has work in hand, restarted by every piece done.
    void watch();
    void onStalled();

    Target m_target;
    State m_state = State::Recording;
    QVector<Entry> m_pending;
    QTimer m_timer;
    bool m_soon = false;
    QThread *m_thread = nullptr;
    QPointer<Writer> m_writer;
    qint64 m_session = 0;
    qint64 m_written = 0;
    qint64 m_inFlight = 0;
    qint64 m_collected = 0;
    bool m_finishSent = false;
    bool m_done = false;
    QTimer m_watch;
};

} // namespace qv::tools::records
