#pragma once
#include "core/context.h"
#include "bus/bus.h"
#include "panels/common/description.h"
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QVBoxLayout;

namespace qv {
class Session;
class Prompter;

namespace panel {

// The data bytes of the last good poll reply, numbered from 1, kept between ticks. Every block
// writes its bytes from cell 1 on; cells it does not reach keep what an earlier block left.
class ReplyStore {
public:
    void store(const QByteArray &data);
    void clear() { m_bytes.clear(); }
    std::uint8_t byte(int k) const; // 1-based; 0 for a cell never filled
    std::uint8_t hi(int reg) const { return byte(2 * reg + 1); }
    std::uint8_t lo(int reg) const { return byte(2 * reg + 2); }
    QString cell(int k) const;      // hex text without leading zero, as the windows keep it
    int size() const { return int(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

// The frame every test panel shares: reading and debug modes, the poll timer and its period box,
// the elapsed-time clock, the counters, the display box, the debug box with its single-channel
// correction, the calibration commands, deferred commands and the port toggle. The poll tick is a
// coroutine that runs the description's blocks; a family subclass adds what is particular to it.
class Panel : public QWidget {
    Q_OBJECT
public:
    Panel(Context &ctx, Description description, QWidget *parent = nullptr);
    ~Panel() override;

    const Description &description() const { return m_desc; }
    QString panelName() const { return m_desc.name; }

    // One whole poll tick: the blocks with their pauses, decoding, counters, then the deferred
    // commands. Returns at once when a tick is already running.
    QCoro::Task<void> pollOnce();
    bool tickRunning() const { return m_ticking; }

    // Timer1: the nominal period in ms and whether it runs.
    int pollInterval() const { return m_interval; }
    bool polling() const;
    // Timer2: one clock tick, the clock's nominal period and whether it runs.
    void clockTick();
    int clockInterval() const { return 1000; }
    bool clockRunning() const;

    // Stops Timer1 and Timer2 without changing the mode: headless runs drive the ticks themselves.
    void holdTimers();

    bool readingMode() const;
    // The two mode options, as if clicked.
    void chooseReading();
    void chooseDebug();

    // Controls by their names.
    QWidget *control(const QString &name) const;
    template <class T> T *find(const QString &name) const { return qobject_cast<T *>(control(name)); }
    QLineEdit *box(int index) const;        // Text3(index)
    QPushButton *button(const QString &name) const;
    QString text4() const;
    void setText4(const QString &text);
    void appendText4(const QString &text);
    double rangeValue(const QString &name) const;

    ReplyStore &store() { return m_store; }

    // Raises a deferred command's flag as its button does.
    void raise(const QString &name);
    bool pending(const QString &name) const { return m_pending.contains(name); }

signals:
    void tickFinished();
    void commandFinished(const QString &name);

protected:
    // The request of block `index` for this tick (default: the description's; a family whose
    // start register depends on the window's state answers its own).
    virtual Block block(int index) const { return m_desc.blocks[index]; }
    // What a tick does with a block's reply (default: a good reply goes to the store, is decoded
    // and counted; a failed one writes the block's error text and counts an error). Returns
    // false to end the tick at once.
    virtual bool handleBlock(int index, const Block &b, const Reply &r);
    // Decodes a good block from the reply store into its boxes (default: the description's
    // fields, each box turned black).
    virtual void decodeBlock(int index);
    // Runs after the blocks and the tick's counters, before the deferred commands.
    virtual QCoro::Task<void> afterBlocks() { co_return; }
    // The phase button of the window (default: the three-phase codes of the operation-code panels).
    virtual QCoro::Task<void> phaseAngle();

    void applyField(const Field &f);
    QString fieldText(const Field &f) const;
    void setBoxText(int index, const QString &text, const QColor &color);
    void setColor(QWidget *w, const QColor &color);

    // Buttons for commands written in code. A deferred command only raises its flag; the next
    // poll tick runs it after its reads, in the order the commands were added.
    QPushButton *addAction(const QString &name, const QString &caption, Mode mode,
                           std::function<QCoro::Task<void>()> action, bool deferred = false);
    QLabel *addNote(const QString &text, const QString &name = {});
    QVBoxLayout *extraArea() const { return m_extra; }

    // Counters live in label texts: read, add, write back.
    qint64 count(const QString &label) const;
    void setCount(const QString &label, qint64 v);
    void bump(const QString &label, qint64 by = 1);

    // The module address of every frame; nullopt (with a message box when `tell`) if modAddress
    // cannot be framed.
    std::optional<std::uint8_t> address(bool tell = true);
    QString showReply(const QByteArray &bytes, HexForm form, const QList<Insert> &inserts = {}) const;

    QCoro::Task<void> runCommand(CalCommand c);
    QCoro::Task<void> singleChannel();

    Context &m_ctx;
    Session &m_session;
    Bus &m_bus;
    Prompter &m_prompter;

    void closeEvent(QCloseEvent *e) override;

private:
    void build();
    void buildValues(QGridLayout *grid);
    QWidget *buildRanges();
    QWidget *buildTimerFrame();
    QWidget *buildModeFrame();
    QWidget *buildDebugFrame();
    QWidget *buildCommands();
    QWidget *buildLinearFrames();
    void remember(QWidget *w);
    void load();
    void applyMode(bool reading);
    void setPeriodChecked(bool checked);
    void onTimer1();
    void togglePort();
    void syncPortCaption();
    void release();
    QCoro::Task<void> opCodeCorrection();
    QCoro::Task<void> channelCorrection();
    QCoro::Task<void> runDeferred();

    Description m_desc;
    QHash<QString, QWidget *> m_controls;
    QHash<QString, Mode> m_modes;
    QTimer *m_timer1 = nullptr;
    QTimer *m_timer2 = nullptr;
    int m_interval = 200;
    qint16 hour = 0, minu = 0, seco = 0;
    QString m_hexLog;
    ReplyStore m_store;
    bool m_ticking = false;
    bool m_released = false;
    QStringList m_deferredOrder;
    QHash<QString, std::function<QCoro::Task<void>()>> m_actions;
    QSet<QString> m_pending;
    QVBoxLayout *m_extra = nullptr;
    QGridLayout *m_commandGrid = nullptr;
    int m_commandCount = 0;
};

// Every named control of a window as JSON-ready data: text, text colour (#rrggbb), enabled.
struct ControlState {
    QString name;
    QString text;
    QString color;
    bool enabled = true;
};
QList<ControlState> controlStates(const QWidget *root);

} // namespace panel
} // namespace qv
