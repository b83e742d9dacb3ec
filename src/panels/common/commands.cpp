/*
 * Turns Command descriptions into grid buttons and runs them as coroutines. A click does one of
 * three things: asks a running stoppable sequence to stop, raises a deferred flag that runDeferred
 * serves in order of addition, or runs the command at once. run() refuses re-entry, marks the
 * button busy, asks for confirmation, opens the port, holds polling, and then dispatches on the
 * send variant to calFrame, registerWrite, coilWrite or an Action. Each await is followed by a
 * check of a QPointer to the host's root widget, so a window closed meanwhile ends the coroutine.
 * The free helpers check whole-number operands and build the recurring commands.
 */
#include "panels/common/commands.h"
#include "bus/frame.h"
#include "core/prompter.h"
#include "core/session.h"
#include "panels/common/controls.h"
#include "panels/common/counters.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "panels/common/host.h"
#include "panels/common/model.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QLocale>
#include <QPointer>
#include <cmath>

namespace qv::panel {

namespace {
// Buttons fill the grid six to a row.
constexpr int kColumns = 6;
}

ui::PushButton *CommandRunner::add(const Command &c, ui::Widget *parent, ui::GridLayout *grid)
{
    auto *b = new ui::PushButton(c.caption, parent);
    b->setObjectName(c.name);
    // A name that is already registered gets no button and no command entry, and the caller
    // receives nullptr.
    if (!m_host.controls().add(b, c.mode)) {
        delete b;
        return nullptr;
    }
    const int n = grid->count();
    // Placement follows the grid's current count; for example, count 7 places the button at row 1,
    // column 1.
    grid->addWidget(b, n / kColumns, n % kColumns);
    m_commands.append(c);
    if (c.deferred)
        m_deferredOrder.append(c.name);
    if (std::holds_alternative<std::monostate>(c.send))
        return b; // carried by the window without an action
    // Copies of the name and flags are captured rather than `c`, because `c` is a caller's
    // reference that may not outlive the button.
    const QString name = c.name;
    const bool deferred = c.deferred;
    const bool stoppable = c.stoppable;
    QObject::connect(b, &ui::PushButton::clicked, b, [this, name, deferred, stoppable] {
        if (stoppable && running(name))
            requestStop(name);
        else if (deferred)
            raise(name);
        else
            run(name);
    });
    return b;
}

void CommandRunner::requestStop(const QString &name)
{
    const Command *c = command(name);
    // Only a stoppable command that is running can be asked to stop; any other call does nothing.
    if (!c || !c->stoppable || !running(name))
        return;
    // The sequence checks stopRequested between its steps. Running clears this entry when a run
    // starts and when it ends.
    m_stop.insert(name);
    // Pressed once: the sequence ends at its next step; the button waits for that.
    if (auto *b = m_host.controls().find<ui::PushButton>(name))
        b->setEnabled(false);
}

void CommandRunner::tellStopped(const QString &name, int done, int total)
{
    const Command *c = command(name);
    m_host.prompter().message(m_host.window(), Prompter::Icon::Information, QvTr::tr("提示"),
                              QvTr::tr("“%1”已停止：完成 %2/%3 步。").arg(c ? c->caption : name).arg(done).arg(total));
}

void CommandRunner::addDeferred(const QString &name, std::function<QCoro::Task<void>()> action)
{
    m_deferredOrder.append(name);
    // In runDeferred, an action stored here takes precedence over a Command of the same name.
    m_deferredActions.insert(name, std::move(action));
}

const Command *CommandRunner::command(const QString &name) const
{
    for (const Command &c : m_commands)
        if (c.name == name)
            return &c;
    return nullptr;
}

bool CommandRunner::toggled(const QString &name) const
{
    const Command *c = command(name);
    auto *b = m_host.controls().find<ui::PushButton>(name);
    // True only when a toggled caption exists and the button shows exactly that text.
    return c && b && !c->toggledCaption.isEmpty() && b->text() == c->toggledCaption;
}

void CommandRunner::raise(const QString &name)
{
    // Only names in the deferred order can be raised. m_pending is a set, so raising a name twice
    // before it is served runs it once.
    if (m_deferredOrder.contains(name))
        m_pending.insert(name);
}

QCoro::Task<void> CommandRunner::runDeferred()
{
    QPointer<ui::Widget> self(m_host.root());
    // The loop works on a copy of the order, so names added during an await do not change this
    // pass.
    const QStringList order = m_deferredOrder;
    for (const QString &name : order) {
        if (!m_pending.contains(name))
            continue;
        // The flag is cleared before the run, so a press during the run queues the command again
        // for the next pass.
        m_pending.remove(name);
        const Bus::OriginScope origin(m_host.bus(), name);
        if (const auto action = m_deferredActions.value(name))
            co_await action();
        else
            co_await run(name);
        // Stops serving the rest of the queue once the window is gone.
        if (!self)
            co_return;
    }
}

QCoro::Task<void> CommandRunner::run(const QString &name)
{
    if (const Command *c = command(name))
        return run(*c);
    // An unknown name yields a task that is already complete, so callers can co_await either case
    // the same way.
    return []() -> QCoro::Task<void> { co_return; }();
}

// The Command is taken by value so that the coroutine keeps its own copy across every await.
QCoro::Task<void> CommandRunner::run(Command c)
{
    if (m_running.contains(c.name))
        co_return; // pressed again while it runs: one run at a time
    // Everything the command sends is its own.
    const Bus::OriginScope origin(m_host.bus(), c.name);
    QPointer<ui::Widget> self(m_host.root());
    // Its button stays disabled while it runs, then takes the state its mode gives it.
    struct Running {
        CommandRunner *runner; // lives as long as its window
        QPointer<ui::Widget> window;
        QString name;
        QPointer<ui::Widget> button;
        bool wasEnabled;
        bool reading;
        QString caption; // of a stoppable sequence's button, which reads 停止 meanwhile
        Running(CommandRunner *r, const Command &c)
            : runner(r), window(r->m_host.root()), name(c.name), button(r->m_host.controls().get(c.name)),
              reading(r->m_host.readingMode())
        {
            runner->m_running.insert(name);
            runner->m_stop.remove(name);
            wasEnabled = button && button->isEnabled();
            auto *push = qobject_cast<ui::PushButton *>(button.data());
            // A stoppable command's enabled button stays enabled and reads 停止, so a second press
            // reaches requestStop. Any other button is disabled.
            if (c.stoppable && push && wasEnabled) {
                caption = push->text();
                push->setText(QvTr::tr("停止"));
            } else if (button) {
                button->setEnabled(false);
            }
        }
        ~Running()
        {
            // Once the window is gone, the runner's state and the host are no longer touched.
            if (!window)
                return;
            runner->m_running.remove(name);
            runner->m_stop.remove(name);
            if (!button)
                return;
            if (!caption.isEmpty())
                static_cast<ui::PushButton *>(button.data())->setText(caption);
            // As it was; after a change of mode, as that mode gives it (a button the window's own
            // code switches was switched by that code on the way).
            const bool now = runner->m_host.readingMode();
            // Example: a Mode::Reading button that was enabled, with the run started in reading
            // mode and ended in debug mode, gets enabledIn(false), so it is disabled. For a
            // Mode::Never button enabledIn gives nullopt, and the button is left as it is.
            if (now == reading)
                button->setEnabled(wasEnabled);
            else if (const auto on = runner->m_host.controls().enabledIn(name, now))
                button->setEnabled(*on);
        }
    } running(this, c);
    Prompter &prompter = m_host.prompter();
    if (!c.confirm.isEmpty()) {
        const int answer = prompter.message(m_host.window(), Prompter::Icon::Warning, c.confirmTitle, c.confirm,
                                            Prompter::Ok | Prompter::Cancel, Prompter::Ok);
        // A confirmation dialog can outlive the window, so the window is checked before the answer
        // is acted on.
        if (!self || answer != Prompter::Ok)
            co_return;
    }
    // The port is opened only for commands that need it. A failure shows the bus's last error and
    // ends the run before polling is held.
    if (c.opensPort && !m_host.bus().isOpen() && !m_host.bus().open()) {
        prompter.message(m_host.window(), Prompter::Icon::Critical, QvTr::tr("错误提示"),
                         QvTr::tr("串口打开失败：%1").arg(m_host.bus().lastError()));
        co_return;
    }
    if (c.holdsTimer)
        m_host.holdPolling(true);
    // Stays Refused when the variant holds none of the four alternatives, and then nothing after
    // the send runs.
    Outcome outcome = Outcome::Refused;
    if (const auto *cal = std::get_if<CalFrame>(&c.send))
        outcome = co_await calFrame(*cal);
    else if (const auto *w = std::get_if<RegisterWrite>(&c.send))
        outcome = co_await registerWrite(c.name, *w);
    else if (const auto *coil = std::get_if<CoilWrite>(&c.send))
        outcome = co_await coilWrite(c.name, *coil);
    else if (const auto *action = std::get_if<Action>(&c.send))
        outcome = (co_await (*action)(*this)) ? Outcome::Done : Outcome::Failed;
    if (!self)
        co_return;
    if (c.holdsTimer)
        m_host.holdPolling(false);
    if (outcome == Outcome::Refused)
        co_return;
    if (outcome == Outcome::Done) {
        // After success the caption alternates; for example, a relay showing its close caption
        // switches to its open caption, and switches back on the next success.
        if (!c.toggledCaption.isEmpty())
            if (auto *b = m_host.controls().find<ui::PushButton>(c.name))
                b->setText(b->text() == c.toggledCaption ? c.caption : c.toggledCaption);
        if (c.afterSuccess)
            c.afterSuccess(*this);
        if (!c.success.isEmpty())
            prompter.message(m_host.window(), Prompter::Icon::Information, c.messageTitle, c.success);
    } else if (!c.failure.isEmpty()) {
        prompter.message(m_host.window(), Prompter::Icon::Critical, c.messageTitle, c.failure);
    }
    // finished is called after Done and after Failed, but not after Refused or once the window is
    // gone.
    if (self && finished)
        finished(c.name);
}

QCoro::Task<CommandRunner::Outcome> CommandRunner::calFrame(const CalFrame &c)
{
    QPointer<ui::Widget> self(m_host.root());
    const auto addr = m_host.address();
    if (!addr)
        co_return Outcome::Refused;
    QByteArray op = c.op;
    // An operandAt outside the operation bytes reads no operand and sends the operation unchanged.
    if (c.operandAt >= 0 && c.operandAt < op.size()) {
        // The operand must be a whole number that fits the byte: anything else cannot be framed.
        const Operand o = wholeOperand(m_host, c.operandBox, 0, 255);
        if (!o.value) {
            m_host.prompter().message(m_host.window(), Prompter::Icon::Critical, QvTr::tr("错误提示"), o.refusal);
            co_return Outcome::Refused;
        }
        op[c.operandAt] = static_cast<char>(*o.value);
    }
    const QByteArray frame = frame::calibration(*addr, op);
    Display &display = m_host.display();
    if (c.echo == Echo::Text) {
        display.set(c.echoText);
    } else if (c.echo != Echo::None) {
        // Echoes either the module address or the third byte of the built frame, followed by
        // echoText.
        const int echoByte = c.echo == Echo::Address ? *addr : static_cast<std::uint8_t>(frame[2]);
        display.set(decode::blankNumber(echoByte) + c.echoText);
    }
    const Request request{.frame = frame, .discard = true, .await = c.await, .limitMs = c.limitMs, .accept = Accept::NotEmpty};
    const Reply r = co_await m_host.bus().exchange(request);
    if (!self)
        co_return Outcome::Failed;
    // An empty reply counts as a failure, and nothing is displayed for it.
    if (r.bytes.isEmpty())
        co_return Outcome::Failed;
    // Only the bytes that came are shown (a short reply shows fewer, never invented ones).
    const QString shown = showReply(r.bytes.left(c.await), c.form, c.inserts);
    if (c.replaceText4)
        display.set(shown);
    else
        display.append(shown);
    Counters &counters = m_host.counters();
    // With addCount, the reply size is added to the Labfhzj counter (for example 12 + 8 = 20);
    // otherwise the counter is set to the reply size.
    counters.set(QStringLiteral("Labfhzj"), (c.addCount ? counters.value(QStringLiteral("Labfhzj")) : 0) + r.size());
    co_return Outcome::Done;
}

std::optional<QList<std::uint16_t>> CommandRunner::values(const QList<WriteValue> &list)
{
    QList<std::uint16_t> out;
    for (const WriteValue &v : list) {
        if (v.box.isEmpty()) {
            // A constant is converted to 16 bits modulo 65536, so -1 would be sent as 65535.
            out.append(static_cast<std::uint16_t>(v.constant));
            continue;
        }
        // The bounds apply to the scaled value. For example, 2.5 in the box with scale 100 gives
        // 250, which must lie within min..max and also round into 0..65535.
        const double typed = m_host.number(v.box) * v.scale;
        const qint64 n = decode::roundHalfEven(typed);
        if (typed < v.min || typed > v.max || n < 0 || n > 65535) {
            m_host.prompter().message(m_host.window(), Prompter::Icon::Information, QvTr::tr("提示"),
                                      v.refusal.isEmpty() ? QvTr::tr("请输入%1～%2之间的数！").arg(v.min).arg(v.max)
                                                          : v.refusal);
            return std::nullopt;
        }
        out.append(static_cast<std::uint16_t>(n));
    }
    return out;
}

QCoro::Task<CommandRunner::Outcome> CommandRunner::registerWrite(const QString &name, const RegisterWrite &w)
{
    QPointer<ui::Widget> self(m_host.root());
    // While the toggled caption is shown, toggledValues are sent when any exist.
    const auto vals = values(toggled(name) && !w.toggledValues.isEmpty() ? w.toggledValues : w.values);
    if (!vals || vals->isEmpty())
        co_return Outcome::Refused;
    const auto addr = m_host.address();
    if (!addr)
        co_return Outcome::Refused;
    // A single value is sent with writeSingle unless `multiple` forces writeMultiple.
    const QByteArray frame = w.multiple || vals->size() > 1 ? frame::writeMultiple(*addr, w.start, *vals)
                                                            : frame::writeSingle(*addr, w.start, vals->first());
    const Request request{.frame = frame, .discard = true, .await = w.await, .limitMs = w.limitMs};
    const Reply r = co_await m_host.bus().exchange(request);
    if (!self)
        co_return Outcome::Failed;
    co_return r.ok ? Outcome::Done : Outcome::Failed;
}

QCoro::Task<CommandRunner::Outcome> CommandRunner::coilWrite(const QString &name, const CoilWrite &w)
{
    QPointer<ui::Widget> self(m_host.root());
    const auto addr = m_host.address();
    if (!addr)
        co_return Outcome::Refused;
    // While the toggled caption is shown, the opposite of `on` is written.
    const bool on = toggled(name) ? !w.on : w.on;
    const QByteArray frame = frame::writeCoils(*addr, w.coil, 1, QByteArray(1, on ? char(1) : char(0)));
    const Request request{.frame = frame, .discard = true, .await = w.await, .limitMs = w.limitMs};
    const Reply r = co_await m_host.bus().exchange(request);
    if (!self)
        co_return Outcome::Failed;
    co_return r.ok ? Outcome::Done : Outcome::Failed;
}

// ---------------------------------------------------------------------------------------------

Operand wholeOperand(PanelHost &host, const QString &box, int min, int max, const QString &outside, const QString &named)
{
    // The caption the operator sees beside the box (without its colon).
    QString caption = named.trimmed();
    // Strips trailing ASCII and full-width colons, repeatedly; for example "电压：" becomes "电压".
    while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QChar(0xFF1A)))
        caption.chop(1);
    if (caption.isEmpty()) {
        caption = box;
        // When several inputs share the box name, the last one with a caption wins.
        for (const Input &in : host.model().inputs())
            if (in.name == box && !in.caption.isEmpty())
                caption = in.caption;
    }
    const auto *e = host.controls().find<ui::LineEdit>(box);
    // The model's input takes precedence over the widget's text, and with neither the text is
    // empty.
    const QString text = (host.model().hasInput(box) ? host.model().input(box) : e ? e->text() : QString()).trimmed();
    if (text.isEmpty())
        return {std::nullopt, QvTr::tr("请在“%1”中输入数值！").arg(caption)};
    bool number = false;
    // The C locale accepts only '.' as the decimal point, so "1,5" is refused as not a number.
    const double v = QLocale::c().toDouble(text, &number);
    if (!number)
        return {std::nullopt, QvTr::tr("“%1”中的“%2”不是数，请输入%3～%4之间的整数！").arg(caption, text).arg(min).arg(max)};
    // A whole value written with a fraction part passes; "12.0" gives 12, while "12.5" is refused.
    if (v != std::floor(v))
        return {std::nullopt, QvTr::tr("“%1”应为整数，请输入%2～%3之间的整数！").arg(caption).arg(min).arg(max)};
    if (v < min || v > max)
        return {std::nullopt, outside.isEmpty() ? QvTr::tr("“%1”应在%2～%3之间！").arg(caption).arg(min).arg(max) : outside};
    return {static_cast<std::uint16_t>(v), {}};
}

std::optional<Ranges16> rangeOperands(PanelHost &host, const QString &voltageBox, const QString &currentBox, const QString &title)
{
    Ranges16 r;
    for (const QString &box : {voltageBox, currentBox}) {
        // Above a register's reach the window's own words; every other refusal names the box.
        const double typed = host.model().inputNumber(box);
        // Above 65535 the window's own message replaces the bounds text; for example, 70000 gets
        // that message, while 0 gets the generic bounds message.
        const Operand o = wholeOperand(host, box, 1, 65535, typed >= 65536 ? QvTr::tr("数据超范围，应小于65536!") : QString());
        if (!o.value) {
            host.prompter().message(host.window(), Prompter::Icon::Critical, title, o.refusal);
            return std::nullopt;
        }
        (box == voltageBox ? r.voltage : r.current) = *o.value;
    }
    return r;
}

void rangesTaken(PanelHost &host, Ranges16 r)
{
    // The shared session ranges change only here, after the module has accepted the write.
    host.session().Voltage = r.voltage;
    host.session().Current = r.current;
}

Command energyClear(const QString &name, quint16 reg, int value, const QString &caption)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.mode = Mode::Always;
    c.deferred = true;
    c.send = RegisterWrite{.start = reg, .values = {WriteValue{.constant = value}}};
    return c;
}

Command reset(const QString &name, const QString &caption, quint16 reg, int value, const QString &confirm)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.confirm = confirm;
    c.confirmTitle = QvTr::tr("提示");
    // Unlike the deferred commands, a reset runs on the click itself, after the operator confirms.
    c.send = RegisterWrite{.start = reg, .values = {WriteValue{.constant = value}}};
    return c;
}

Command rangeWrite(const QString &name, quint16 reg, const QString &voltageBox, const QString &currentBox, const QString &caption)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.mode = Mode::Always;
    c.deferred = true;
    c.send = Action([reg, voltageBox, currentBox](CommandRunner &run) -> QCoro::Task<bool> {
        PanelHost &host = run.host();
        QPointer<ui::Widget> self(host.root());
        const auto ranges = rangeOperands(host, voltageBox, currentBox, QvTr::tr("提示"));
        // The address is read only when both ranges were valid, so a refusal reports just one
        // message.
        const auto addr = ranges ? host.address() : std::nullopt;
        if (!addr)
            co_return false;
        // Sends voltage then current as two values starting at `reg`, then awaits 8 bytes within
        // 1000 ms.
        const Request write{.frame = frame::writeMultiple(*addr, reg, {ranges->voltage, ranges->current}), .await = 8, .limitMs = 1000};
        const Reply r = co_await host.bus().exchange(write);
        if (!self || !r.ok)
            co_return false;
        rangesTaken(host, *ranges);
        co_return true;
    });
    return c;
}

Command relayToggle(const QString &name, const QString &closeCaption, const QString &openCaption, quint16 reg, int closeValue,
                    int openValue)
{
    Command c;
    c.name = name;
    c.caption = closeCaption;
    c.toggledCaption = openCaption;
    c.mode = Mode::Always;
    c.deferred = true;
    // The first press writes closeValue; while the open caption is shown, toggledValues make the
    // next press write openValue.
    c.send = RegisterWrite{.start = reg, .values = {WriteValue{.constant = closeValue}}, .toggledValues = {WriteValue{.constant = openValue}}};
    return c;
}

} // namespace qv::panel
