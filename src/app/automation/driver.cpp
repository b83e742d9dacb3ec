/*
 * Drives one panel for a script without a window. open() builds the panel through cli::openPanel
 * and keeps it in a guarded pointer, which close() and the destructor delete. chooseMode(), set()
 * and pressable() refuse a step the way the window would, using the control helpers. After any
 * click they hold the panel's timers again, so only the script runs ticks. press() clicks,
 * forwards the button's own exchanges to the sink while settle() waits, and may run one extra
 * tick; ticks() polls and read() reports the model as JSON.
 */
#include "app/automation/driver.h"
#include "app/automation/controlaccess.h"
#include "base/tr.h"
#include "bus/bus.h"
#include "core/context.h"
#include "panels/common/panel.h"
#include <QJsonArray>
#include <cmath>

namespace qv::automation {

namespace {

// Maps each outcome to the word an exchange line carries; the empty string after the switch covers
// a value outside the listed enumerators.
QString outcomeName(Failure f)
{
    switch (f) {
    case Failure::None: return QStringLiteral("ok");
    case Failure::NoReply: return QStringLiteral("no-reply");
    case Failure::Short: return QStringLiteral("short");
    case Failure::Long: return QStringLiteral("long");
    case Failure::Corrupt: return QStringLiteral("corrupt");
    case Failure::Exception: return QStringLiteral("exception");
    case Failure::PortClosed: return QStringLiteral("port-closed");
    case Failure::PortError: return QStringLiteral("port-error");
    }
    return {};
}

// Upper-case hex with a space between bytes: the bytes 0x01 0x06 become "01 06", and an empty
// array gives an empty string.
QString hex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

} // namespace

QByteArray exchangeLine(const ExchangeRecord &r)
{
    QJsonObject e{{QStringLiteral("request"), hex(r.request)},
                  {QStringLiteral("reply"), hex(r.reply)},
                  {QStringLiteral("outcome"), outcomeName(r.failure)}};
    // The exception code is written only for an exception outcome; every other line leaves the key
    // out.
    if (r.failure == Failure::Exception)
        e.insert(QStringLiteral("exception"), r.exceptionCode);
    // The trailing newline makes each record exactly one line for whoever reads the sink.
    return cli::json(QJsonObject{{QStringLiteral("exchange"), e}}) + '\n';
}

// m_sink is declared before m_prompter, so it is already set when the prompter gets its copy;
// putting the prompter into the context sends every box a panel would show through the script's
// output.
Driver::Driver(Context &ctx, std::function<void(const QByteArray &)> sink)
    : m_ctx(ctx), m_sink(std::move(sink)), m_prompter(m_sink)
{
    m_ctx.prompter = &m_prompter;
}

Driver::~Driver() { close(); }

QCoro::Task<cli::OpenedPanel> Driver::open(cli::PanelChoice choice)
{
    // Closing first deletes any earlier panel, so a Driver holds at most one; after a failed open
    // the driver has no panel and an empty name.
    close();
    cli::OpenedPanel opened = co_await cli::openPanel(&m_ctx, std::move(choice));
    m_panel = opened.panel;
    m_name = opened.name;
    co_return opened;
}

void Driver::close()
{
    // Deleting through the guarded pointer does nothing when the panel is already gone or was
    // never opened.
    delete m_panel.data();
    m_panel = nullptr;
    m_name.clear();
}

QString Driver::chooseMode(bool reading)
{
    // Option2 is the reading mode and Option1 debug; a missing or non-option control of that name
    // is refused, naming the mode.
    const QString option = reading ? QStringLiteral("Option2") : QStringLiteral("Option1");
    if (kindOf(m_panel, option) != ControlKind::Option)
        return QvTr::tr("测试窗口%1没有%2模式选项").arg(m_name, reading ? QvTr::tr("读数") : QvTr::tr("调试"));
    // An option that is already selected needs no click, and its usability is not checked in that
    // case.
    if (checked(m_panel, option))
        return {};
    if (!usable(m_panel, option))
        return QvTr::tr("选项“%1”当前不可用").arg(option);
    click(m_panel, option);
    // The click can start the poll timer, so it is held again here; the guard covers a panel that
    // is gone after the click.
    if (m_panel)
        m_panel->holdTimers();
    return {};
}

QString Driver::set(const QString &name, const QString &text)
{
    // A missing control passes this check so that setInput() reports it; an existing one must be
    // enabled and shown.
    if (kindOf(m_panel, name) != ControlKind::Missing && !usable(m_panel, name))
        return QvTr::tr("控件“%1”当前不可用").arg(name);
    const QString why = setInput(m_panel, name, text);
    if (m_panel)
        m_panel->holdTimers(); // an option may have started the poll timer
    return why;
}

QString Driver::pressable(const QString &name) const
{
    // Only a push button can be pressed; options and check boxes are set through set().
    switch (kindOf(m_panel, name)) {
    case ControlKind::Missing: return QvTr::tr("测试窗口中没有控件“%1”").arg(name);
    case ControlKind::Button: break;
    default: return QvTr::tr("控件“%1”不是按钮").arg(name);
    }
    if (!usable(m_panel, name))
        return QvTr::tr("按钮“%1”当前不可用").arg(name);
    return {};
}

QCoro::Task<void> Driver::settle(int origin)
{
    // The guarded pointer ends the wait if the panel is deleted while the coroutine is suspended.
    QPointer<panel::Panel> p(m_panel);
    Bus &bus = *m_ctx.bus;
    // Loops while any scope under this origin is alive, the bus reports busy, or a tick is
    // running, yielding through pause(1) each round.
    while (p && (bus.originActive(origin) || bus.busy() || p->tickRunning())) {
        // A command that ends gives the poll timer back: here the script runs the ticks.
        p->holdTimers();
        co_await pause(1);
    }
    // One last hold after the loop, in case the command that ended handed the timer back.
    if (p)
        p->holdTimers();
}

QCoro::Task<bool> Driver::press(QString name)
{
    QPointer<panel::Panel> p(m_panel);
    Bus &bus = *m_ctx.bus;
    // The origin id lets settle() wait on the scopes opened under this button's name.
    const int origin = bus.originId(name);
    // Poll exchanges and those of other origins are filtered out, so only this button's exchanges
    // reach the sink, each as it happens.
    const auto sent = connect(&bus, &Bus::exchanged, this, [this, name](const ExchangeRecord &r) {
        if (!r.poll && r.origin == name)
            m_sink(exchangeLine(r));
    });
    // A port closed by the window's own button is no failure; one that failed is.
    bool failed = false;
    // failed is captured by reference; it lives in the coroutine frame, which stays alive until
    // the disconnect below.
    const auto portError = connect(&bus, &Bus::portError, this, [&failed] { failed = true; });
    click(p, name);
    co_await settle(origin);
    // The window serves a raised flag, and what a command left for the tick, at the end of its
    // next tick: a polling window runs it soon anyway, a window in debug mode when it is asked to.
    bool raised = false;
    // A pending flag on any control means the command left work for the next tick.
    if (p)
        for (const QString &n : controlNames(p))
            raised = raised || p->pending(n);
    // The extra tick runs only while the port is open, and only for raised flags or a reading-mode
    // panel; for example, a debug panel whose press raised no flag ends after the first settle.
    if (p && bus.isOpen() && (raised || p->readingMode())) {
        co_await p->pollOnce();
        co_await settle(origin);
    }
    // Both connections are dropped before returning, because the portError lambda refers to failed
    // in this frame.
    disconnect(sent);
    disconnect(portError);
    co_return p && !failed;
}

QCoro::Task<bool> Driver::ticks(int count, int *good)
{
    QPointer<panel::Panel> p(m_panel);
    if (!p)
        co_return false;
    int n = 0;
    // Counts only the ticks that finished with ok true; n lives in this frame until the
    // disconnect.
    const auto counted = connect(&p->model(), &panel::PanelModel::tickFinished, this, [&n](bool ok) { n += ok ? 1 : 0; });
    const bool ok = co_await cli::pollTicks(&m_ctx, p, count);
    disconnect(counted);
    if (good)
        *good = n;
    // False when pollTicks reports a failed port or the panel was deleted during the ticks; good
    // is written either way.
    co_return ok && p;
}

QJsonObject Driver::read() const
{
    // Without a panel the answer is an empty object.
    if (!m_panel)
        return {};
    const panel::PanelModel &m = m_panel->model();
    QJsonArray readings;
    // A reading without a number gets a JSON null for "number" rather than 0.
    for (const panel::Reading &r : m.readings())
        readings.append(QJsonObject{{QStringLiteral("name"), r.name},
                                    {QStringLiteral("caption"), r.caption},
                                    {QStringLiteral("unit"), r.unit},
                                    {QStringLiteral("number"), r.hasNumber() ? QJsonValue(r.number) : QJsonValue()},
                                    {QStringLiteral("text"), r.text}});
    QJsonArray inputs;
    for (const panel::Input &in : m.inputs())
        inputs.append(QJsonObject{{QStringLiteral("name"), in.name},
                                  {QStringLiteral("caption"), in.caption},
                                  {QStringLiteral("unit"), in.unit},
                                  {QStringLiteral("text"), in.text}});
    QJsonObject counters;
    for (const QString &c : m.counterNames())
        counters.insert(c, m.counter(c));
    QJsonObject module{{QStringLiteral("model"), m.module.model},
                       {QStringLiteral("voltage"), m.module.voltage},
                       {QStringLiteral("current"), m.module.current}};
    // The "address" key appears only when the module's address is known.
    if (m.module.address)
        module.insert(QStringLiteral("address"), int(*m.module.address));
    // "mode" comes from readingMode(): "reading" when true, "debug" otherwise.
    return QJsonObject{{QStringLiteral("panel"), m_name},
                       {QStringLiteral("title"), m.title},
                       {QStringLiteral("mode"), m.readingMode() ? QStringLiteral("reading") : QStringLiteral("debug")},
                       {QStringLiteral("status"), m.status()},
                       {QStringLiteral("statusGood"), m.statusGood()},
                       {QStringLiteral("module"), module},
                       {QStringLiteral("readings"), readings},
                       {QStringLiteral("inputs"), inputs},
                       {QStringLiteral("counters"), counters}};
}

} // namespace qv::automation
