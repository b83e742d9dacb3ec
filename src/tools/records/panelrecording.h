#pragma once
#include "bus/bus.h"
#include "tools/records/recorder.h"
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QSet>

namespace qv::panel {
class Panel;
class PanelModel;
}

namespace qv::tools::records {

// The values a panel's automatic check holds against its linear points: each reading's control,
// the input holding its range, and whether the voltage or the current points apply.
struct CheckPlan {
    struct Value {
        QString name;
        QString range;
        bool voltage = true;
        // Where the check writes into a box captioned for another reading: what the value is.
        QString caption{};
        QString unit{};
    };
    QList<Value> values;
};
// The plan of a panel's automatic check (empty for a panel without one).
CheckPlan checkPlan(const panel::Panel &p);

// Records one panel, through its model, into a session: after every tick whose reads all came
// back, each reading with its caption, unit, number, text and control; every other exchange
// under the origin its request carried (the command that sent it, "Timer1" for what a tick
// sends beside its reads, the panel's name for what the window sent on its own), with the
// request, the reply and its outcome; after every good tick of a running automatic check, its
// points and verdict, and each value of its plan with the point's reference, tolerance and the
// value's verdict. A command that finished without sending (one that raises a flag a later
// tick serves under its name) is recorded by its name alone only when a whole tick passed, or
// the recording stopped, without anything sent under that name.
class PanelRecording : public QObject {
    Q_OBJECT
public:
    // Starts at once (the session's header from the model now); parented to the model.
    PanelRecording(panel::PanelModel &model, Bus &bus, const Target &target, CheckPlan plan = {});
    ~PanelRecording() override;

    Recorder &recorder() { return m_recorder; }
    // Ticks whose reads all came back, recorded so far.
    int goodTicks() const { return m_goodTicks; }
    // Disconnects from the model and the bus and closes the session (finished() follows).
    void stop();

signals:
    void failed(const QString &message); // once; the recording has stopped
    void finished();                     // the session is closed

private:
    void onExchanged(const ExchangeRecord &r);
    void onTickFinished(bool good);
    void onCommandFinished(const QString &name);
    void detach();
    void addCommand(const QString &name, const ExchangeRecord &r);

    void addPoints(qint64 ms);

    panel::PanelModel &m_model;
    Recorder m_recorder;
    CheckPlan m_plan;
    QList<QMetaObject::Connection> m_links;
    int m_goodTicks = 0;
    int m_tickReads = 0;
    bool m_tickBad = false;
    void flushSilent(bool all);

    QSet<QString> m_sent; // commands that sent something since they last finished
    struct Silent {
        QString name;
        qint64 ms = 0;
        int tick = 0;
    };
    QList<Silent> m_silent; // commands that finished without sending
    int m_ticks = 0;
};

// The panel's "记录" toggle (`qvRecord`) in its tool row: on, the panel is recorded into the
// database of the setting "records/database"; off, the session is closed. A database that
// fails is told once through the panel's prompter and the toggle goes off; so is the last
// batch written after the toggle went off, should it fail.
void attachRecords(panel::Panel &panel);

} // namespace qv::tools::records
