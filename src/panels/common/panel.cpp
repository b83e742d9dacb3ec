#include "panels/common/panel.h"
#include "bus/frame.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/windowguard.h"
#include "panels/common/autocheck.h"
#include "panels/common/clock.h"
#include "panels/common/commands.h"
#include "panels/common/counters.h"
#include "panels/common/debugbox.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "panels/common/fields.h"
#include "panels/common/view.h"
#include "panels/common/window.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QTimer>
#include <algorithm>
#include <map>

namespace qv::panel {

namespace {
const QColor kBlack(0, 0, 0);
}

Panel::Panel(Context &ctx, Description description)
    : m_ctx(ctx), m_session(*ctx.session), m_bus(*ctx.bus), m_prompter(*ctx.prompter),
      m_desc(std::move(description))
{
    setObjectName(m_desc.name);
    m_interval = m_desc.intervalMs;

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    connect(m_timer1, &QTimer::timeout, this, &Panel::onTimer1);
    m_model = new PanelModel(this);
    m_model->name = m_desc.name;
    m_model->title = m_desc.caption;
    m_view = new PanelView(*m_model, m_controls, this);
    m_controls.onAdd = [this](ui::Widget *w) { m_view->bind(w); };
    connect(this, &Panel::commandFinished, m_model, &PanelModel::commandFinished);
    m_commands = std::make_unique<CommandRunner>(*this);
    m_commands->finished = [this](const QString &name) { emit commandFinished(name); };

    build();
    connect(&m_bus, &Bus::openChanged, this, &Panel::syncPortCaption);
    connect(&m_bus, &Bus::openChanged, this, &Panel::onOpenChanged);
    connect(&m_bus, &Bus::portError, this, &Panel::onPortError);
    // A network link that dropped tries to come back by itself: the status line says so.
    connect(&m_bus, &Bus::reconnecting, this, [this](const QString &why) {
        m_reconnecting = why.isEmpty() ? QvTr::tr("网络连接中断") : why;
        showStatus(false);
    });
    connect(&m_bus, &Bus::reconnected, this, [this] {
        m_reconnecting.clear();
        m_statusGoodFor.reset();
        m_model->setStatus(QvTr::tr("模块地址：%1　网络已重新连接").arg(m_session.modAddress), true);
    });
    load();
}

Panel::~Panel()
{
    release();
    delete m_window.data();
}

ui::LineEdit *Panel::box(int index) const { return find<ui::LineEdit>(QStringLiteral("Text3(%1)").arg(index)); }

ui::PushButton *Panel::button(const QString &name) const { return find<ui::PushButton>(name); }

// ---------------------------------------------------------------------------------------------
// Load, close, modes, timers

void Panel::load()
{
    // The operator expects live readings at once: a port closed since the scan is opened here.
    // One that will not open (a device server refusing the connection, an adapter gone) is
    // named on the status line.
    if (!m_bus.isOpen() && !m_bus.open())
        m_portProblem = m_bus.lastError();
    m_model->module.model = m_session.CurrentModel;
    address(false); // the module's address into the model
    m_model->module.voltage = m_session.Voltage;
    m_model->module.current = m_session.Current;
    for (const RangeBox &r : m_desc.ranges.boxes) {
        if (r.load == RangeBox::FromVoltage)
            m_model->setInput(r.name, QString::number(m_session.Voltage));
        else if (r.load == RangeBox::FromCurrent)
            m_model->setInput(r.name, QString::number(m_session.Current));
    }
    m_controls.applyLoad();
    switch (m_desc.modes.start) {
    case ModeSection::Reading: find<ui::RadioButton>(QStringLiteral("Option2"))->setChecked(true); break;
    case ModeSection::Debug: find<ui::RadioButton>(QStringLiteral("Option1"))->setChecked(true); break;
    case ModeSection::None: break;
    }
    if (m_clock)
        m_clock->start();
    for (const QString &n : m_desc.loadOff)
        if (ui::Widget *w = control(n))
            w->setEnabled(false);
    syncPortCaption();
    m_model->setStatus(QvTr::tr("模块地址：%1").arg(m_session.modAddress), true);
    m_statusGoodFor.reset();
    if (portDown())
        showStatus(false);
    if (m_desc.afterLoad)
        m_desc.afterLoad(*this);
}

void Panel::applyMode(bool reading)
{
    if (reading) {
        startTimer1();
        if (m_clock)
            m_clock->start();
    } else {
        m_timer1->stop();
        if (m_clock)
            m_clock->stop();
    }
    m_controls.applyMode(reading);
    if (ui::Widget *w = control(QStringLiteral("CheAutodata")))
        w->setEnabled(reading);
}

void Panel::startTimer1() { m_timer1->start(std::max(1, m_bus.scaled(m_interval))); }

bool Panel::readingMode() const { return m_model->readingMode(); }

void Panel::syncReadingMode()
{
    // Reading while Option2 is chosen, or Option1 of a window whose both options poll, or a
    // further option that polls; a window may also clear both options (its settings mode).
    auto on = [this](const QString &name) {
        auto *o = find<ui::RadioButton>(name);
        return o && o->isChecked();
    };
    bool reading = on(QStringLiteral("Option2")) || (m_desc.modes.bothPoll && on(QStringLiteral("Option1")));
    for (const ModeOption &m : m_desc.modes.more)
        reading = reading || (m.reading && on(m.name));
    m_model->setReadingMode(reading);
}

void Panel::chooseReading() { find<ui::RadioButton>(QStringLiteral("Option2"))->setChecked(true); }
void Panel::chooseDebug() { find<ui::RadioButton>(QStringLiteral("Option1"))->setChecked(true); }

void Panel::holdTimers()
{
    m_timer1->stop();
    if (m_clock)
        m_clock->stop();
}

void Panel::holdPolling(bool hold)
{
    if (hold)
        m_timer1->stop();
    else if (readingMode())
        startTimer1();
}

bool Panel::polling() const { return m_timer1->isActive(); }
bool Panel::clockRunning() const { return m_clock && m_clock->running(); }

void Panel::clockTick()
{
    if (m_clock)
        m_clock->tick();
}

void Panel::onTimer1()
{
    // A tick still waiting for its replies, or a command holding the bus, is not overlapped:
    // this tick is skipped.
    if (m_ticking || m_bus.busy())
        return;
    pollOnce();
}

void Panel::release()
{
    if (m_released)
        return;
    m_released = true;
    m_timer1->stop();
    if (m_clock)
        m_clock->stop();
    releaseHolds(m_window);
}


void Panel::togglePort()
{
    auto *b = button(m_desc.portToggle->name);
    if (b->text() == QvTr::tr("关闭串口")) {
        m_bus.close();
        b->setText(QvTr::tr("打开串口"));
    } else if (m_bus.open()) {
        b->setText(QvTr::tr("关闭串口"));
    } else {
        m_portProblem = m_bus.lastError();
        showStatus(false);
        m_prompter.message(window(), Prompter::Icon::Critical, QvTr::tr("错误提示"),
                           QvTr::tr("串口打开失败：%1").arg(m_bus.lastError()));
    }
}

void Panel::syncPortCaption()
{
    // The caption follows the port also when it fails or another window closes it.
    if (!m_desc.portToggle)
        return;
    if (auto *b = button(m_desc.portToggle->name))
        b->setText(m_bus.isOpen() ? QvTr::tr("关闭串口") : QvTr::tr("打开串口"));
}

// ---------------------------------------------------------------------------------------------
// The poll tick

QCoro::Task<void> Panel::pollOnce()
{
    if (m_ticking)
        co_return;
    m_ticking = true;
    QPointer<Panel> self(this);
    if (m_desc.clearText4EachTick)
        setText4({});
    if (m_autoCheck)
        m_autoCheck->clearSummary();
    const auto addr = address(false);
    bool ended = false;
    bool good = true;
    bool down = false; // the port is down after an error: nothing more is sent this tick
    // Text4 changes in memory over the reads and is laid out once after them.
    // So do the readings: the view shows a tick's changes once.
    struct Hold {
        QPointer<Panel> panel;
        explicit Hold(Panel *p) : panel(p)
        {
            p->m_display->hold();
            p->m_model->hold();
        }
        void release()
        {
            if (panel) {
                panel->m_display->release();
                panel->m_model->release();
            }
            panel = nullptr;
        }
        ~Hold() { release(); }
    } hold(this);
    for (int i = 0; i < m_desc.blocks.size() && !ended && !down; ++i) {
        const Block b = block(i);
        // Until the port opens again after an error a tick sends nothing: it counts one failed
        // poll, the first block refused by the closed port, or none when an earlier block of
        // this tick met the failure.
        down = portDown();
        if (down && i > 0)
            break;
        if (b.pauseBeforeMs > 0 && !down) {
            co_await pause(m_bus.pauseMs(b.pauseBeforeMs));
            if (!self)
                co_return;
        }
        if (b.clearText4)
            setText4({});
        Reply r;
        if (down)
            r.failure = Failure::PortClosed;
        else if (addr) {
            // Requests are named values before co_await: g++ 12 destroys a temporary inside a
            // co_await expression twice.
            const Request read{.frame = frame::readHolding(*addr, b.start, b.count),
                               .discard = true,
                               .await = b.awaited(),
                               .limitMs = b.limitMs,
                               .accept = b.accept,
                               .yieldBeforeRead = true,
                               .origin = blockOrigin(i),
                               .poll = true};
            if (b.requestLog)
                appendText4(b.requestLog(read.frame));
            if (b.logTraffic)
                appendText4(showReply(read.frame, HexForm::Spaced));
            r = co_await m_bus.exchange(read);
            if (!self)
                co_return; // the window was closed while the reply was awaited
            if (b.logTraffic)
                appendText4(QStringLiteral(" => ") + showReply(r.bytes, HexForm::Spaced) + QLatin1Char('\n'));
        }
        good = good && r.ok;
        ended = !handleBlock(i, b, r);
        // Fields kept from earlier replies are shown whatever this reply was.
        for (const Field &f : b.fields)
            if (f.everyTick && !r.ok)
                applyField(f);
    }
    hold.release();
    showStatus(good);
    down = down || portDown();
    if (!ended) {
        if (!down) {
            if (m_counters->trafficKind() == Counter::Label16)
                m_counters->bump(QStringLiteral("Label16"));
            // What the tick sends beyond its reads is the poll timer's.
            const Bus::OriginScope origin(m_bus, QStringLiteral("Timer1"));
            co_await afterBlocks();
            if (!self)
                co_return;
        }
        // The operator's deferred commands still run: one of them may open the port again.
        co_await m_commands->runDeferred();
        if (!self)
            co_return;
    }
    m_ticking = false;
    emit tickFinished();
    if (self)
        emit m_model->tickFinished(good && !down);
}

int Panel::blockOrigin(int index)
{
    if (m_blockOrigins.size() <= index)
        m_blockOrigins.resize(index + 1, 0);
    if (!m_blockOrigins[index])
        m_blockOrigins[index] = m_bus.originId(QStringLiteral("Timer1/%1").arg(index + 1));
    return m_blockOrigins[index];
}

bool Panel::handleBlock(int index, const Block &b, const Reply &r)
{
    if (r.ok) {
        // Only a reply that passed the bus's checks reaches the store.
        m_store.store(r.bytes.mid(3, 2 * b.count));
        decodeBlock(index);
        if (!b.wordBox.isEmpty())
            setShown(b.wordBox, QString::number(m_store.hi(0) * 256 + m_store.lo(0)));
        if (b.status)
            setShown(b.status->label, b.status->good, kBlack);
        const QString counter = b.successCounter.value_or(
            m_counters->trafficKind() == Counter::LabTX ? QStringLiteral("LabTX") : QString());
        if (!counter.isEmpty())
            m_counters->bump(counter);
        return true;
    }
    if (const QByteArray kept = b.keptData(r); !kept.isEmpty())
        m_store.store(kept);
    failBlock(b);
    m_counters->error();
    return !b.endTickOnError;
}

void Panel::failBlock(const Block &b)
{
    const BlockFailure &f = b.failure;
    for (int i : f.blank)
        setBoxText(i, QString(), kBlack);
    if (b.status && !b.status->bad.isEmpty())
        setShown(b.status->label, b.status->bad, Qt::red);
    switch (f.form) {
    case BlockFailure::SetText4: setText4(f.text); break;
    case BlockFailure::AppendText4: appendText4(f.text); break;
    case BlockFailure::StatusLabel: setShown(f.label, f.text); break;
    case BlockFailure::BlankBoxes:
    case BlockFailure::MarkBoxes:
        for (const Field &field : b.fields)
            if (const int at = readingOf(field); at >= 0) {
                m_model->setReading(at, f.form == BlockFailure::BlankBoxes ? QString() : f.text);
                if (f.form == BlockFailure::MarkBoxes)
                    m_model->setReadingColor(at, f.color);
            }
        break;
    case BlockFailure::Nothing: break;
    }
}

void Panel::decodeBlock(int index)
{
    if (index == 0 && m_autoCheck && m_autoCheck->active()) {
        m_autoCheck->run(m_store);
        // Counters kept from the reply (energies) are shown as usual while the check runs.
        for (const Field &f : block(index).fields)
            if (f.everyTick)
                applyField(f);
        return;
    }
    const Block b = block(index);
    for (const Field &f : b.fields) {
        // A field beyond the registers this block reads has no reading of its own: the bytes
        // there are another block's, so the box stays blank.
        if (f.reg + fieldWidth(f) > b.count && !f.everyTick) {
            if (const int at = readingOf(f); at >= 0)
                m_model->setReading(at, QString());
            continue;
        }
        applyField(f);
    }
}

int Panel::readingOf(const Field &f)
{
    // Looked up by name once per box: a tick then touches no names at all.
    // The fields of a block mostly run through one array: the last one is kept at hand.
    if (!m_lastReadings || f.array != m_lastArray) {
        m_lastReadings = &m_fieldReadings[f.array];
        m_lastArray = f.array;
    }
    QVector<int> &at = *m_lastReadings;
    if (f.box < 0)
        return -1;
    if (at.size() <= f.box)
        at.resize(f.box + 1, -2);
    if (at[f.box] == -2) {
        // A box the family built itself becomes a reading the first time a field fills it.
        const QString name = f.boxName();
        at[f.box] = m_model->readingIndex(name);
        if (at[f.box] < 0 && control(name)) {
            at[f.box] = m_model->addReading(name, f.label, f.unit);
            m_view->bind(control(name));
        }
    }
    return at[f.box];
}

void Panel::applyField(const Field &f)
{
    const int at = readingOf(f);
    if (at < 0)
        return;
    decodeFieldInto(f, m_store, [this](const QString &n) { return number(n); }, m_decoded);
    const bool keepColor = f.keepColorWhenNegative && m_decoded.negative;
    // A code ("断线") or a text of the field's own shows no number; else the decoded value.
    const bool coded = f.codes.contains(m_decoded.raw) || f.format;
    m_model->setReading(at, m_decoded.text,
                        coded ? std::numeric_limits<double>::quiet_NaN() : (m_decoded.negative ? -m_decoded.value : m_decoded.value));
    if (!keepColor)
        m_model->setReadingColor(at, kBlack);
}

QString Panel::fieldText(const Field &f) const
{
    return decodeField(f, m_store, [this](const QString &n) { return number(n); }).text;
}

void Panel::setBoxText(int index, const QString &text, const QColor &color)
{
    setShown(QStringLiteral("Text3(%1)").arg(index), text, color);
}

void Panel::setShown(const QString &name, const QString &text)
{
    if (const int at = m_model->readingIndex(name); at >= 0)
        m_model->setReading(at, text);
    else if (ui::Widget *w = control(name))
        panel::setBoxText(w, text);
}

void Panel::setShown(const QString &name, const QString &text, const QColor &color)
{
    if (const int at = m_model->readingIndex(name); at >= 0) {
        m_model->setReading(at, text);
        m_model->setReadingColor(at, color);
    } else if (ui::Widget *w = control(name)) {
        panel::setBoxText(w, text);
        w->setTextColor(color);
    }
}

QString Panel::shown(const QString &name) const
{
    if (const int at = m_model->readingIndex(name); at >= 0)
        return m_model->reading(at).text;
    const ui::Widget *w = control(name);
    return w ? boxText(w) : QString();
}

// ---------------------------------------------------------------------------------------------
// Commands

QCoro::Task<void> Panel::named(QString origin, std::function<QCoro::Task<void>()> action)
{
    const Bus::OriginScope scope(m_bus, origin);
    co_await action();
}

QCoro::Task<void> Panel::correct()
{
    QPointer<Panel> self(this);
    const bool sent = co_await m_debugBox->correct();
    if (self && sent)
        emit commandFinished(QStringLiteral("Comfzjz"));
}

QCoro::Task<void> Panel::phaseAngle()
{
    if (m_desc.phase)
        co_await sendPhaseCodes(*this, *m_desc.phase, *m_commands);
}

std::optional<std::uint8_t> Panel::address(bool tell)
{
    // The address as a number lives in the model; it is framed again only when the operator's
    // text changed.
    Module &m = m_model->module;
    if (m.addressText != m_session.modAddress || (!m.address && tell)) {
        const AddressResult a = parseAddress(m_session.modAddress);
        m.addressText = m_session.modAddress;
        m.address = a.address;
        if (!a.address && tell)
            m_prompter.message(window(), Prompter::Icon::Critical, QvTr::tr("错误提示"), a.error);
    }
    return m.address;
}

// ---------------------------------------------------------------------------------------------
// Texts, counters

QString Panel::text4() const { return m_display->text(); }
void Panel::setText4(const QString &text) { m_display->set(text); }
void Panel::appendText4(const QString &text) { m_display->append(text); }

double Panel::number(const QString &name) const
{
    // Every field of a tick asks for the same few range boxes: the model parses an input once
    // per text.
    if (m_model->hasInput(name))
        return m_model->inputNumber(name);
    if (const int at = m_model->readingIndex(name); at >= 0)
        return decode::val(m_model->reading(at).text);
    const ui::Widget *w = control(name);
    return w ? decode::val(boxText(w)) : 0;
}

qint64 Panel::count(const QString &label) const { return m_counters->value(label); }
void Panel::setCount(const QString &label, qint64 v) { m_counters->set(label, v); }
void Panel::bump(const QString &label, qint64 by) { m_counters->bump(label, by); }

} // namespace qv::panel
