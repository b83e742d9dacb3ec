#pragma once
#include "bus/bus.h"
#include "core/context.h"
#include "panels/common/controls.h"
#include "panels/common/description.h"
#include "panels/common/fields.h"
#include "panels/common/host.h"
#include "panels/common/inspect.h"
#include "panels/common/model.h"
#include "panels/common/replystore.h"
#include <QElapsedTimer>
#include <QHash>
#include <QVector>
#include <QPointer>
#include "panels/common/ui.h"
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>






class QHBoxLayout;
class QTimer;
class QWidget;


namespace qv {
class Session;
class Prompter;

namespace panel {
class AutoCheck;
class Clock;
class CommandRunner;
class Counters;
class DebugBoxPiece;
class Display;
class PanelView;
class PanelWindow;

// The frame every test panel shares. It assembles the pieces a description asks for (clock and
// period, counters, display box, debug box, commands, linear points and automatic check), keeps
// the window's lifecycle and modes, and runs the poll tick: a coroutine that reads the
// description's blocks, decodes them into the value boxes, counts, and then serves the deferred
// commands. A family subclass adds what is particular to it.
//
// The panel is the root of its controls, which hold its state without any widget: a run
// without an operator never builds one. show() makes the window from the controls the first
// time it is called.
class Panel : public ui::Widget, public PanelHost {
    Q_OBJECT
public:
    Panel(Context &ctx, Description description);
    ~Panel() override;

    // Called with every panel once its window is made: the application attaches its tools
    // (traffic monitor, trend chart, test records) here. The panels know none of them.
    using BuiltHook = std::function<void(Panel &, Context &)>;
    static void setBuiltHook(BuiltHook hook);

    const Description &description() const { return m_desc; }
    QString panelName() const { return m_desc.name; }

    // One whole poll tick: the blocks with their pauses, decoding, counters, then the deferred
    // commands. Returns at once when a tick is already running.
    QCoro::Task<void> pollOnce();
    bool tickRunning() const { return m_ticking; }

    // Timer1: the nominal period in ms and whether it runs.
    int pollInterval() const { return m_interval; }
    bool polling() const;
    // Timer2: one clock tick and whether it runs.
    void clockTick();
    bool clockRunning() const;

    // Stops Timer1 and Timer2 without changing the mode: headless runs drive the ticks themselves.
    void holdTimers();

    bool readingMode() const override;
    // The two mode options, as if clicked.
    void chooseReading();
    void chooseDebug();

    // Controls by their names.
    ui::Widget *control(const QString &name) const { return m_controls.get(name); }
    template <class T> T *find(const QString &name) const { return m_controls.find<T>(name); }
    ui::LineEdit *box(int index) const; // Text3(index)
    ui::PushButton *button(const QString &name) const;
    // Names built twice (refused): empty on a sound window.
    const QStringList &duplicateNames() const { return m_controls.duplicates(); }
    QString text4() const;
    void setText4(const QString &text);
    void appendText4(const QString &text);
    double rangeValue(const QString &name) const { return number(name); }

    ReplyStore &store() { return m_store; }
    // The row at the right of the status line where the operator's tools put their buttons
    // (the window's; null while there is none).
    QHBoxLayout *toolStrip() const;

    // The window: made from the controls on the first call, shown, and from then on a view of
    // them. Closing it closes the panel.
    QWidget *show();
    // Whether the window is made and shown.
    bool isShown() const;
    // The window's widget for a control (null while there is no window).
    QWidget *widgetOf(const QString &name) const;
    // Closes the window, or without one ends the panel at once (it is deleted later).
    void close();

    // The panel's state: readings, inputs, counters, mode, status, module.
    PanelModel &model() override { return *m_model; }
    const PanelModel &model() const { return *m_model; }
    PanelView &view() { return *m_view; }
    // A reading by its control name into the model (the view shows it); a name that is no
    // reading is written into its control as before.
    void setShown(const QString &name, const QString &text) override;
    void setShown(const QString &name, const QString &text, const QColor &color) override;
    // What a reading (or another control) shows.
    QString shown(const QString &name) const override;

    // Raises a deferred command's flag as its button does.
    void raise(const QString &name);
    bool pending(const QString &name) const;

    // PanelHost
    QWidget *window() override; // the window, or null while there is none
    ui::Widget *root() override { return this; }
    Bus &bus() override { return m_bus; }
    Prompter &prompter() override { return m_prompter; }
    Session &session() override { return m_session; }
    std::optional<std::uint8_t> address(bool tell = true) override;
    Display &display() override { return *m_display; }
    Counters &counters() override { return *m_counters; }
    ControlMap &controls() override { return m_controls; }
    const ControlMap &controls() const override { return m_controls; }
    double number(const QString &name) const override;
    void holdPolling(bool hold) override;

signals:
    void tickFinished();
    void commandFinished(const QString &name);

protected:
    // The request of block `index` for this tick (default: the description's; a family whose
    // start register depends on the window's state answers its own).
    virtual Block block(int index) const { return m_desc.blocks[index]; }
    // What a tick does with a block's reply (default: a good reply goes to the store, is decoded
    // and counted; a failed one shows the block's failure form and counts an error). Returns
    // false to end the tick at once.
    virtual bool handleBlock(int index, const Block &b, const Reply &r);
    // Decodes a good block from the reply store into its boxes (default: the description's
    // fields, each box turned black; the automatic check instead while it runs).
    virtual void decodeBlock(int index);
    // Runs after the blocks and the tick's counters, before the deferred commands.
    virtual QCoro::Task<void> afterBlocks() { co_return; }
    // ComPhaseAngle (default: the three phase codes from the power-factor boxes).
    virtual QCoro::Task<void> phaseAngle();
    // Comfzjz "单路校正" (default: the debug box's single-channel correction).
    virtual QCoro::Task<void> correct();

    // A field's text into its box, black (or the colour it had, for a negative value that keeps it).
    void applyField(const Field &f);
    QString fieldText(const Field &f) const;
    void setBoxText(int index, const QString &text, const QColor &color);

    // Adds a command of the description's kind (with its button) after construction.
    ui::PushButton *addCommand(const Command &c);
    // A command written in code: `action` runs on the click, or at the end of the next poll tick
    // when deferred.
    ui::PushButton *addAction(const QString &name, const QString &caption, Mode mode, std::function<QCoro::Task<void>()> action,
                           bool deferred = false);
    ui::Label *addNote(const QString &text, const QString &name = {});
    ui::VBoxLayout *extraArea() const { return m_extra; }

    // The counters of the model.
    qint64 count(const QString &label) const;
    void setCount(const QString &label, qint64 v);
    void bump(const QString &label, qint64 by = 1);

    CommandRunner &commands() { return *m_commands; }

    Context &m_ctx;
    Session &m_session;
    Bus &m_bus;
    Prompter &m_prompter;

private:
    friend class PanelWindow;
    void build();
    void buildValues(ui::GridLayout *grid);
    ui::Widget *buildRanges();
    ui::Widget *buildModeFrame();
    ui::Widget *buildDebugFrame(ui::VBoxLayout *below);
    ui::Widget *buildCommands();
    void load();
    void applyMode(bool reading);
    void startTimer1();
    void onTimer1();
    void togglePort();
    void syncPortCaption();
    void syncReadingMode(); // the model's mode from the mode options
    // Runs a button's own coroutine with what it sends named after the button.
    QCoro::Task<void> named(QString origin, std::function<QCoro::Task<void>()> action);
    void release();
    void failBlock(const Block &b);
    int readingOf(const Field &f); // -1: the field has no box
    int blockOrigin(int index);    // the origin of a block's read: "Timer1/1"
    // The status line: the module's address, and in red how long the readings have been stale
    // and, while the port is down after an error, what happened to it.
    void showStatus(bool good);
    // The port failed (the link closed itself) or could not be opened: the status line says so,
    // and until the port opens again a tick sends nothing.
    void onPortError(const QString &message);
    void onOpenChanged(bool open);
    // A network link that dropped counts as down until it is back: a tick then sends nothing and
    // counts one failed poll.
    bool portDown() const { return (!m_portProblem.isEmpty() && !m_bus.isOpen()) || !m_reconnecting.isEmpty(); }

    Description m_desc;
    ControlMap m_controls;
    std::unique_ptr<Display> m_display;
    std::unique_ptr<Counters> m_counters;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<DebugBoxPiece> m_debugBox;
    std::unique_ptr<CommandRunner> m_commands;
    std::unique_ptr<AutoCheck> m_autoCheck;
    QTimer *m_timer1 = nullptr;
    int m_interval = 200;
    ReplyStore m_store;
    bool m_ticking = false;
    QElapsedTimer m_lastGood; // since the last tick whose reads all came back
    ui::Label *m_status = nullptr;
    ui::HBoxLayout *m_tools = nullptr;
    std::optional<QString> m_statusGoodFor; // the address the status line shows as answering
    QString m_portProblem; // why the port closed or would not open (empty while it is sound)
    QString m_reconnecting; // why a network link dropped, while it tries to come back
    QPointer<PanelWindow> m_window;
    PanelModel *m_model = nullptr;
    PanelView *m_view = nullptr;
    QHash<QString, QVector<int>> m_fieldReadings; // reading indexes by array and box index
    QString m_lastArray;                         // the array readingOf() looked up last
    QVector<int> *m_lastReadings = nullptr;       // and its indexes
    QVector<int> m_blockOrigins;
    Decoded m_decoded; // every field of a tick is decoded into this one (its text buffer kept)
    bool m_released = false;
    ui::VBoxLayout *m_extra = nullptr;
    ui::GridLayout *m_commandGrid = nullptr;
};

} // namespace panel
} // namespace qv
