#pragma once
#include "panels/common/ui.h"
#include "bus/bus.h"
#include "panels/common/description.h"
#include "base/tr.h"
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>





namespace qv::panel {
class PanelHost;

// Runs the window's commands: 0xCE calibration frames, register and coil writes whose values
// come from boxes, and commands written in code; with their confirmations, bounds, messages,
// caption toggles, the poll timer held while they run, and the deferred queue that the poll tick
// serves after its reads.
class CommandRunner {
public:
    explicit CommandRunner(PanelHost &host) : m_host(host) {}

    PanelHost &host() { return m_host; }

    // Adds a command and its button (in `grid`); the click runs it, or raises its flag when deferred.
    ui::PushButton *add(const Command &c, ui::Widget *parent, ui::GridLayout *grid);
    // A deferred action without a button of its own (the port toggle of some windows).
    void addDeferred(const QString &name, std::function<QCoro::Task<void>()> action);
    const Command *command(const QString &name) const;

    // Runs a command now; while it runs, its button is disabled and it does not run again.
    QCoro::Task<void> run(Command c);
    bool running(const QString &name) const { return m_running.contains(name); }
    // A stoppable sequence asks between two steps whether the operator pressed 停止.
    bool stopRequested(const QString &name) const { return m_stop.contains(name); }
    // Asks a running stoppable sequence to stop (its button does this while it runs).
    void requestStop(const QString &name);
    // Tells the operator where a stopped sequence ended: `done` of `total` steps.
    void tellStopped(const QString &name, int done, int total);
    // Runs a command by name now (nothing for an unknown name).
    QCoro::Task<void> run(const QString &name);

    // Deferred commands: raise a flag; runDeferred() serves the raised ones in the order added.
    void raise(const QString &name);
    bool pending(const QString &name) const { return m_pending.contains(name); }
    QCoro::Task<void> runDeferred();

    // Called with the command's name when its exchange is done.
    std::function<void(const QString &)> finished;

    // The shown caption is the toggled one.
    bool toggled(const QString &name) const;

private:
    // What an exchange came to: refused before anything was sent, sent without success, done.
    enum class Outcome { Refused, Failed, Done };
    QCoro::Task<Outcome> calFrame(const CalFrame &c);
    QCoro::Task<Outcome> registerWrite(const QString &name, const RegisterWrite &w);
    QCoro::Task<Outcome> coilWrite(const QString &name, const CoilWrite &w);
    std::optional<QList<std::uint16_t>> values(const QList<WriteValue> &list);

    PanelHost &m_host;
    QList<Command> m_commands;
    QStringList m_deferredOrder;
    QHash<QString, std::function<QCoro::Task<void>()>> m_deferredActions;
    QSet<QString> m_pending;
    QSet<QString> m_running; // a command runs once at a time: a second press meanwhile does nothing
    QSet<QString> m_stop;    // stoppable sequences the operator asked to stop
};

// An operand typed in an input box as the whole number a register takes, or why it cannot be
// sent: the box named by the caption the operator sees beside it.
struct Operand {
    std::optional<std::uint16_t> value;
    QString refusal;
};
// A whole number min..max in `box`: an empty box, text that is no number, a fraction and a number
// outside the bounds are refused (`outside` replaces the message for the last). The box is named
// by `caption` when given, else by the caption the window shows beside it.
Operand wholeOperand(PanelHost &host, const QString &box, int min, int max, const QString &outside = {},
                     const QString &caption = {});

// The ranges of a range write: both boxes whole numbers 1..65535, or the refusal of the first that
// is not (the window's "数据超范围，应小于65536!" for a number above).
struct Ranges16 {
    std::uint16_t voltage = 0;
    std::uint16_t current = 0;
};
std::optional<Ranges16> rangeOperands(PanelHost &host, const QString &voltageBox, const QString &currentBox,
                                      const QString &title = QvTr::tr("失败!"));
// After the module took a range write: the shared ranges follow it (and only then).
void rangesTaken(PanelHost &host, Ranges16 r);

// The recurring commands, with their registers and values given by the family.
// Energy clearing "电量清零": one register write, deferred to the next poll tick.
Command energyClear(const QString &name, quint16 reg, int value, const QString &caption = QvTr::tr("电量清零"));
// Module reset: one register write, asked for first.
Command reset(const QString &name, const QString &caption, quint16 reg, int value, const QString &confirm);
// Range write "量程值写入": the voltage and current range boxes into two registers (0x10); a
// module that took it sets the shared ranges as well.
Command rangeWrite(const QString &name, quint16 reg, const QString &voltageBox, const QString &currentBox,
                   const QString &caption = QvTr::tr("量程值写入"));
// A relay button: writes `closeValue` to `reg` and swaps its caption to `openCaption`; pressed
// again it writes `openValue` and swaps back. Deferred to the next poll tick.
Command relayToggle(const QString &name, const QString &closeCaption, const QString &openCaption, quint16 reg,
                    int closeValue, int openValue);

} // namespace qv::panel
