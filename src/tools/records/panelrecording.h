#pragma once
#include "bus/bus.h"
#include "tools/records/recorder.h"
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QVector>

namespace qv::panel {
class Panel;
}

namespace qv::tools::records {

// Records one panel into a session: after every tick whose reads all came back, each value box
// by its name and text; every other exchange with the name of what made it, the request, the
// reply and its outcome; after every good tick of a running automatic check, its verdict.
//
// Exchanges are told apart by when they happen: a read (function 0x03) while a tick runs is
// the poll's own traffic (it decides whether the tick was good; its values are taken from the
// boxes). Every other exchange waits for the next commandFinished() and is recorded under
// that command's name: commands run one at a time, outside a tick or, when deferred, at the
// tick's end after its reads. A command that sent nothing itself (one that only raises a flag,
// like a relay pulse the next tick serves) claims what a tick sends after it without a command
// of its own; otherwise it is recorded alone once a whole tick has passed. (A command's
// exchange may end inside a tick and the command only after it, behind its message box: an
// exchange waits for a command, not for the tick's end.) What no command claimed is recorded
// when the recording stops under the name of what made it: a tick's own sending beside its
// reads under the poll timer's name "Timer1", what the window sent outside a tick (the
// settings some panels read when they open) under the panel's name.
class PanelRecording : public QObject {
    Q_OBJECT
public:
    // Starts at once (the session's header from the panel's state now); parented to the panel.
    PanelRecording(panel::Panel &panel, const Target &target);
    ~PanelRecording() override;

    Recorder &recorder() { return m_recorder; }
    // Ticks whose reads all came back, recorded so far.
    int goodTicks() const { return m_goodTicks; }
    // Disconnects from the panel and the bus and closes the session (finished() follows).
    void stop();

signals:
    void failed(const QString &message); // once; the recording has stopped
    void finished();                     // the session is closed

private:
    void onExchanged(const ExchangeRecord &r);
    void onTickFinished();
    void onCommandFinished(const QString &name);
    void detach();
    void addCommand(const QString &name, const ExchangeRecord &r);
    // The origin of what a tick sends beside its reads: the poll timer.
    static QString tickOrigin() { return QStringLiteral("Timer1"); }

    panel::Panel &m_panel;
    Recorder m_recorder;
    QList<QMetaObject::Connection> m_links;
    int m_goodTicks = 0;
    int m_tickReads = 0;
    bool m_tickBad = false;
    struct Held {
        ExchangeRecord record;
        bool inTick = false; // made while a tick ran
    };
    QVector<Held> m_unclaimed;
    struct Silent {
        QString name;
        qint64 ms = 0;
        int tick = 0;
    };
    QVector<Silent> m_silent; // commands that finished without an exchange of their own
    int m_ticks = 0;
};

// The panel's "记录" toggle (`qvRecord`) in its tool row: on, the panel is recorded into the
// database of the setting "records/database"; off, the session is closed. A database that
// fails is told once through the panel's prompter and the toggle goes off; so is the last
// batch written after the toggle went off, should it fail.
void attachRecords(panel::Panel &panel);

} // namespace qv::tools::records
