#pragma once
#include "app/automation/scriptprompter.h"
#include "app/cli_common.h"
#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

namespace qv {
struct Context;
struct ExchangeRecord;
namespace panel {
class Panel;
}
} // namespace qv

namespace qv::automation {

// A module's panel driven by a script, headless: opened as dump opens it (its timers held, the
// script runs the ticks), its mode chosen, its inputs set and its buttons pressed as the operator
// does, its model read. What the operator would have seen and what a press sent go out as JSON
// lines through `sink` as they happen (see ScriptPrompter and exchangeLine()).
class Driver : public QObject {
    Q_OBJECT
public:
    // Installs its prompter as the context's.
    Driver(Context &ctx, std::function<void(const QByteArray &)> sink);
    ~Driver() override;

    ScriptPrompter &prompter() { return m_prompter; }

    // Opens the chosen module's panel (a panel still open is closed first).
    QCoro::Task<cli::OpenedPanel> open(cli::PanelChoice choice);
    panel::Panel *panel() const { return m_panel; }
    QString panelName() const { return m_name; }
    void close();

    // The refusals of a script's step, as the window would leave the operator unable to take it:
    // an empty string, or why not.
    // The mode options: reading (Option2) or debug (Option1), clicked unless already chosen.
    QString chooseMode(bool reading);
    // An input set as the operator types or chooses it (see automation::setInput).
    QString set(const QString &name, const QString &text);
    // Whether the control could be pressed now: a button, enabled and shown.
    QString pressable(const QString &name) const;

    // Clicks the button and waits until what it started has finished: the command's own run and,
    // when the panel polls or the command raised a flag for the next tick, that tick (the
    // deferred steps run at its end). Every exchange sent under the button's name meanwhile goes
    // out as an {"exchange":…} line. False when the port failed (or the panel went).
    QCoro::Task<bool> press(QString name);
    // Runs `count` ticks at the panel's period; false when the port failed. `good` counts the
    // ticks whose reads all came back.
    QCoro::Task<bool> ticks(int count, int *good = nullptr);

    // The model: the panel, its mode and status, the module, every reading (caption, unit,
    // number, text), every input and the counters.
    QJsonObject read() const;

private:
    // Until no scope of `origin` is alive, the bus is free and no tick runs; the poll timer held.
    QCoro::Task<void> settle(int origin);

    Context &m_ctx;
    std::function<void(const QByteArray &)> m_sink;
    ScriptPrompter m_prompter;
    QPointer<panel::Panel> m_panel;
    QString m_name;
};

// {"exchange":{"request":"01 06 …","reply":"…","outcome":"ok"}} (with "exception":N for a
// Modbus exception). Outcomes: ok, no-reply, short, long, corrupt, exception, port-closed,
// port-error.
QByteArray exchangeLine(const ExchangeRecord &r);

} // namespace qv::automation
