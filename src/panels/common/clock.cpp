/*
 * Builds the timer frame's widgets and registers each in the host's control map under its object
 * name. It also runs an elapsed-time clock that counts hours, minutes and seconds on each QTimer
 * timeout. Command1 zeroes the count and starts the timer, Command3 stops it, and each press swaps
 * which of the two buttons is enabled. The optional period box checks the typed period and reports
 * it through periodChanged. Later lookups find Label20, Text6 and Check1 by the names given here,
 * so those names must stay the same.
 */
#include "panels/common/clock.h"
#include "bus/bus.h"
#include "core/prompter.h"
#include "panels/common/controls.h"
#include "panels/common/decode.h"
#include "panels/common/host.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QTimer>

namespace qv::panel {

Clock::Clock(PanelHost &host, const ClockSection &section, ui::Widget *parent) : m_host(host)
{
    m_timer = new QTimer(parent);
    m_timer->setObjectName(QStringLiteral("Timer2"));
    // The timer is the connection's context, so the connection goes when the timer does; each
    // timeout advances the clock by one second.
    QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { tick(); });

    auto *f = new ui::GroupBox(QvTr::tr("定时器"), parent);
    f->setObjectName(QStringLiteral("Frame2"));
    m_frame = f;
    ControlMap &controls = host.controls();
    controls.add(f);
    auto *g = new ui::GridLayout(f);
    // The widget is named before it is registered because ControlMap keys widgets by objectName
    // and refuses a name it already holds.
    auto add = [&](ui::Widget *w, const char *name, int r, int c) {
        w->setObjectName(QLatin1String(name));
        controls.add(w);
        g->addWidget(w, r, c);
    };
    add(new ui::Label(QvTr::tr("累积时间:"), f), "Label19", 0, 0);
    add(new ui::Label(QStringLiteral("0:00:00"), f), "Label20", 0, 1);
    auto *c1 = new ui::PushButton(QvTr::tr("重新计时"), f);
    add(c1, "Command1", 1, 0);
    auto *c3 = new ui::PushButton(QvTr::tr("停止计时"), f);
    add(c3, "Command3", 1, 1);
    QObject::connect(c1, &ui::PushButton::clicked, c1, [this, c1, c3] {
        // The count is zeroed before start, so the first tick shows 0:00:01.
        hour = minu = seco = 0;
        start();
        c1->setEnabled(false);
        c3->setEnabled(true);
    });
    QObject::connect(c3, &ui::PushButton::clicked, c3, [this, c1, c3] {
        stop();
        c3->setEnabled(false);
        c1->setEnabled(true);
    });
    if (section.periodBox) {
        auto *check = new ui::CheckBox(QvTr::tr("发送周期"), f);
        add(check, "Check1", 2, 0);
        auto *t6 = new ui::LineEdit(QStringLiteral("200"), f);
        t6->setMaximumWidth(70);
        add(t6, "Text6", 2, 1);
        add(new ui::Label(QvTr::tr("毫秒"), f), "Label21", 2, 2);
        QObject::connect(check, &ui::CheckBox::toggled, check, [this](bool on) { setPeriodChecked(on); });
    }
}

// The 1000 ms interval is passed through the bus's scaled() and then clamped to at least 1 ms, so
// a scaled result of 0 or less still gives a timer with a positive interval.
void Clock::start() { m_timer->start(std::max(1, m_host.bus().scaled(intervalMs()))); }
void Clock::stop() { m_timer->stop(); }
bool Clock::running() const { return m_timer->isActive(); }

void Clock::tick()
{
    // Seconds carry into minutes at 60, and minutes carry into hours at 60; hours have no upper
    // limit here.
    if (++seco >= 60) {
        seco = 0;
        if (++minu >= 60) {
            minu = 0;
            ++hour;
        }
    }
    show();
}

void Clock::show()
{
    if (auto *l = m_host.controls().find<ui::Label>(QStringLiteral("Label20")))
        l->setText(decode::blankNumber(hour) + QLatin1Char(':') + decode::blankNumber(minu) + QLatin1Char(':')
                   + decode::blankNumber(seco));
}

void Clock::setPeriodChecked(bool checked)
{
    // This is reached only through Check1's toggled signal, which exists only when periodBox built
    // Check1 and Text6.
    auto *t6 = m_host.controls().find<ui::LineEdit>(QStringLiteral("Text6"));
    int ms = 100;
    if (!checked) {
        // Unchecking puts 100 back in the box and reports 100 ms.
        t6->setText(QStringLiteral("100"));
    } else {
        // An interval of 0 would stop polling and Qt timers take no more than the 16-bit range
        // the period box is meant for: anything outside 1..65535 ms is refused.
        const qint64 typed = decode::roundHalfEven(decode::val(t6->text()));
        // The typed text is rounded half to even before the bounds check. For example, "0.4"
        // rounds to 0 and is refused, and "65535.5" rounds to 65536 and is refused.
        if (typed < 1 || typed > 65535) {
            auto *check = m_host.controls().find<ui::CheckBox>(QStringLiteral("Check1"));
            // Signals are blocked while Check1 is unchecked so that toggled does not re-enter with
            // false, which would reset the box and report 100 ms.
            const QSignalBlocker block(check);
            check->setChecked(false);
            m_host.prompter().message(m_host.window(), Prompter::Icon::Information, QvTr::tr("提示"),
                                      QvTr::tr("发送周期应为1～65535之间的毫秒数，请重新输入！"));
            return;
        }
        ms = int(typed);
    }
    // When no periodChanged handler is set, the new period is not reported anywhere.
    if (periodChanged)
        periodChanged(ms);
}

} // namespace qv::panel
