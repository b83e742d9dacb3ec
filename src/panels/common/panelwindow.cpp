// The panel's controls, built from its description: range boxes, the grid of value boxes, the
// mode frame, the debug frame with its command box and the command buttons.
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
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QTimer>
#include <algorithm>
#include <map>

namespace qv::panel {

// ---------------------------------------------------------------------------------------------
// Building the window

void Panel::build()
{
    // The layouts and the model are used from the start: m_view and m_model must be set before
    // build runs, since the status label and every reading are registered with them here.
    auto *outer = new ui::VBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The status line, and at its right the operator's tools (monitor, trend, records), stay in
    // view above the part that scrolls.
    m_status = new ui::Label(this);
    m_status->setObjectName(QStringLiteral("LabStatus"));
    m_controls.add(m_status);
    m_view->setStatusLabel(m_status);
    auto *statusRow = new ui::HBoxLayout;
    statusRow->setContentsMargins(9, 6, 9, 3);
    statusRow->addWidget(m_status, 1);
    // The tool layout sits right of the status label, which takes stretch 1 and so fills the rest
    // of the row.
    m_tools = new ui::HBoxLayout;
    statusRow->addLayout(m_tools);
    outer->addLayout(statusRow);
    // Everything below the status row goes into one scrolling widget, so the status line and tools
    // stay in view however long the panel grows.
    auto *content = new ui::Widget(this);
    content->setScrolls(true);
    outer->addWidget(content);
    auto *v = new ui::VBoxLayout(content);

    // The range group is built only when the description has range boxes or notes; otherwise no
    // group appears at all.
    if (!m_desc.ranges.boxes.isEmpty() || !m_desc.ranges.notes.isEmpty())
        v->addWidget(buildRanges());

    auto *values = new ui::GroupBox(content);
    auto *grid = new ui::GridLayout(values);
    buildValues(grid);
    v->addWidget(values);
    for (const QString &n : m_desc.notes)
        v->addWidget(new ui::Label(n, content));

    auto *row = new ui::HBoxLayout;
    if (m_desc.clock) {
        m_clock = std::make_unique<Clock>(*this, *m_desc.clock, content);
        // The period is kept nominal in m_interval, while the timer gets the bus's scaled value,
        // raised to at least 1 ms when scaling yields 0 or less. m_timer1 must exist by the time
        // the clock reports a change.
        m_clock->periodChanged = [this](int ms) {
            m_interval = ms;
            m_timer1->setInterval(std::max(1, m_bus.scaled(m_interval)));
        };
        row->addWidget(m_clock->frame());
    }
    row->addWidget(buildModeFrame());
    // The automatic check piece exists only when the description has linear points, so m_autoCheck
    // stays null otherwise and every use tests it first.
    if (m_desc.linear) {
        m_autoCheck = std::make_unique<AutoCheck>(*this, *m_desc.linear, content);
        row->addWidget(m_autoCheck->widget());
    }
    row->addStretch(1);
    v->addLayout(row);
    // The debug box piece may put its own parts into this layout; it is added after the command
    // group, so those parts appear below the commands.
    auto *below = new ui::VBoxLayout;
    v->addWidget(buildDebugFrame(below));
    v->addWidget(buildCommands());
    v->addLayout(below);

    // m_extra is where addNote puts its labels, so notes need build to have run; the stretch after
    // it keeps all content at the top.
    m_extra = new ui::VBoxLayout;
    v->addLayout(m_extra);
    v->addStretch(1);

}

ui::Widget *Panel::buildRanges()
{
    auto *g = new ui::GroupBox;
    auto *h = new ui::HBoxLayout(g);
    // Each range box is a line edit named by the description and its caption is registered as a
    // model input, so its value can be found by that name.
    for (const RangeBox &r : m_desc.ranges.boxes) {
        h->addWidget(new ui::Label(r.caption, g));
        auto *e = new ui::LineEdit(r.defaultText, g);
        e->setObjectName(r.name);
        e->setMaximumWidth(90);
        m_controls.add(e);
        m_model->setInputCaption(r.name, r.caption);
        h->addWidget(e);
    }
    if (!m_desc.ranges.unit.isEmpty())
        h->addWidget(new ui::Label(m_desc.ranges.unit, g));
    for (const QString &n : m_desc.ranges.notes)
        h->addWidget(new ui::Label(n, g));
    h->addStretch(1);
    return g;
}

void Panel::buildValues(ui::GridLayout *grid)
{
    // Value boxes in name order of their arrays and indexes, one per name.
    std::map<std::pair<QString, int>, ExtraBox> boxes;
    for (const Block &b : m_desc.blocks)
        for (const Field &f : b.fields)
            boxes.try_emplace({f.array, f.box}, ExtraBox{f.box, f.label, f.array, f.asLabel, f.unit});
    for (const ExtraBox &x : m_desc.extraBoxes)
        boxes.try_emplace({x.array, x.index}, x);
    ui::Widget *parent = grid->parentWidget();
    int row = 0;
    // When the description gives a hint and no box takes Text3(0), that name holds a read-only
    // hint line across all eight grid columns in row 0, and the value boxes start one row lower.
    if (!m_desc.firstBoxHint.isEmpty() && !boxes.count({QStringLiteral("Text3"), 0})) {
        auto *hint = new ui::LineEdit(m_desc.firstBoxHint, parent);
        hint->setObjectName(QStringLiteral("Text3(0)"));
        hint->setReadOnly(true);
        m_controls.add(hint);
        grid->addWidget(hint, row++, 0, 1, 8);
    }
    int i = 0;
    // Four label and box pairs share a row: the sixth box (i = 5) goes to grid row row + 1, its
    // label in column 2 and its box in column 3.
    for (const auto &[key, x] : boxes) {
        auto *l = new ui::Label(x.label, parent);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::Widget *w = nullptr;
        if (x.asLabel) {
            w = new ui::Label(parent);
        } else {
            auto *e = new ui::LineEdit(parent);
            e->setReadOnly(true);
            e->setMinimumWidth(90);
            w = e;
        }
        // Controls are named "array(index)", for example "Text3(4)", which is the name the model's
        // reading and the control lookups use.
        w->setObjectName(QStringLiteral("%1(%2)").arg(x.array).arg(x.index));
        w->setTextColor(QColor(0, 0, 0));
        m_model->addReading(w->objectName(), x.label, x.unit);
        m_controls.add(w);
        grid->addWidget(l, row + i / 4, 2 * (i % 4));
        grid->addWidget(w, row + i / 4, 2 * (i % 4) + 1);
        ++i;
    }
}

ui::Widget *Panel::buildModeFrame()
{
    auto *f = new ui::GroupBox(m_desc.modes.frame);
    f->setObjectName(QStringLiteral("Frame1"));
    m_controls.add(f);
    auto *v = new ui::VBoxLayout(f);
    auto option = [&](const QString &name, const QString &caption) {
        auto *o = new ui::RadioButton(caption, f);
        o->setObjectName(name);
        m_controls.add(o);
        v->addWidget(o);
        return o;
    };
    // The reading option is made first, then the debug option.
    auto *o2 = option(QStringLiteral("Option2"), m_desc.modes.reading);
    auto *o1 = option(QStringLiteral("Option1"), m_desc.modes.debug);
    // The model's mode follows the options first, whoever checks or clears them.
    for (ui::RadioButton *o : {o2, o1})
        connect(o, &ui::RadioButton::toggled, this, &Panel::syncReadingMode);
    connect(o2, &ui::RadioButton::toggled, this, [this](bool on) {
        if (on)
            applyMode(true);
    });
    connect(o1, &ui::RadioButton::toggled, this, [this, o1, o2](bool on) {
        if (!on)
            return;
        // While the automatic check runs, debug mode is refused: the choice goes back to the
        // reading option and the operator is told to stop the check first.
        if (m_autoCheck && m_autoCheck->active()) {
            o1->setChecked(false);
            o2->setChecked(true);
            m_prompter.message(window(), Prompter::Icon::Information, QvTr::tr("提示！"),
                               QvTr::tr("请先停止'自动检验数据'再进行调试！"));
            return;
        }
        // Debug mode passes bothPoll as the reading flag, so a description that polls in both
        // modes keeps polling here.
        applyMode(m_desc.modes.bothPoll);
    });
    for (const ModeOption &m : m_desc.modes.more) {
        // Each extra option carries its own reading flag, captured by value so the slot does not
        // depend on the description entry.
        const bool reading = m.reading;
        ui::RadioButton *o = option(m.name, m.caption);
        connect(o, &ui::RadioButton::toggled, this, &Panel::syncReadingMode);
        connect(o, &ui::RadioButton::toggled, this, [this, reading](bool on) {
            if (on)
                applyMode(reading);
        });
    }
    return f;
}

ui::Widget *Panel::buildDebugFrame(ui::VBoxLayout *below)
{
    auto *f = new ui::GroupBox(QvTr::tr("调试框"));
    f->setObjectName(QStringLiteral("Frame3"));
    m_controls.add(f);
    auto *v = new ui::VBoxLayout(f);

    auto *top = new ui::HBoxLayout;
    // The debug box piece can be absent; only when it exists is the Comfzjz button, looked up by
    // name after the piece has built it, wired to correct().
    m_debugBox = DebugBoxPiece::make(*this, m_desc.debugBox);
    if (m_debugBox) {
        m_debugBox->build(f, top, below);
        connect(button(QStringLiteral("Comfzjz")), &ui::PushButton::clicked, this,
                [this] { named(QStringLiteral("Comfzjz"), [this] { return correct(); }); });
    }
    if (m_desc.phase) {
        auto *pa = new ui::PushButton(QvTr::tr("相位调试"), f);
        pa->setObjectName(QStringLiteral("ComPhaseAngle"));
        // The phase button is registered with the phase's own mode; both buttons run their
        // coroutine through named() so what they send carries the button's name.
        m_controls.add(pa, m_desc.phase->mode);
        top->addWidget(pa);
        connect(pa, &ui::PushButton::clicked, this,
                [this] { named(QStringLiteral("ComPhaseAngle"), [this] { return phaseAngle(); }); });
        auto *manual = new ui::CheckBox(QvTr::tr("相位手动"), f);
        manual->setObjectName(QStringLiteral("Check_Phase"));
        m_controls.add(manual);
        top->addWidget(manual);
    }
    top->addStretch(1);
    v->addLayout(top);

    auto *mid = new ui::HBoxLayout;
    mid->addWidget(new ui::Label(QvTr::tr("调试返回值："), f), 0, Qt::AlignTop);
    auto *t4 = new ui::PlainTextEdit(f);
    t4->setObjectName(QStringLiteral("Text4"));
    t4->setReadOnly(true);
    t4->setMaximumHeight(90);
    m_controls.add(t4);
    // The display is made around the Text4 box here, so display() is usable only after build.
    m_display = std::make_unique<Display>(t4);
    mid->addWidget(t4);
    v->addLayout(mid);

    auto *counters = new ui::HBoxLayout;
    // Counters put their widgets into the counter row; the clear button, when the description asks
    // for one, only empties the display.
    m_counters = std::make_unique<Counters>(m_desc.counters, m_controls, *m_model, f, counters);
    if (m_desc.clearButton) {
        auto *c2 = new ui::PushButton(QvTr::tr("清空显示"), f);
        c2->setObjectName(QStringLiteral("Command2"));
        m_controls.add(c2);
        counters->addWidget(c2);
        connect(c2, &ui::PushButton::clicked, this, [this] { m_display->clear(); });
    }
    counters->addStretch(1);
    v->addLayout(counters);
    return f;
}

ui::Widget *Panel::buildCommands()
{
    auto *g = new ui::GroupBox(QvTr::tr("校准与设置命令"));
    m_commandGrid = new ui::GridLayout(g);
    // m_commands must already exist here, since build does not create it.
    for (const Command &c : m_desc.commands)
        m_commands->add(c, g, m_commandGrid);
    for (const InputBox &in : m_desc.inputs) {
        auto *row = new ui::HBoxLayout;
        row->addWidget(new ui::Label(in.caption, g));
        auto *e = new ui::LineEdit(in.defaultText, g);
        e->setObjectName(in.name);
        e->setMaximumWidth(60);
        m_controls.add(e);
        m_model->setInputCaption(in.name, in.caption, in.unit);
        row->addWidget(e);
        if (!in.unit.isEmpty()) {
            auto *unit = new ui::Label(in.unit, g);
            if (!in.unitLabel.isEmpty()) {
                unit->setObjectName(in.unitLabel);
                m_controls.add(unit);
            }
            row->addWidget(unit);
        }
        row->addStretch(1);
        // Input rows go to row 100 plus the current row count, below the command buttons: with
        // buttons in rows 0 and 1 the first input lands in row 102, making the count 103, so the
        // next input lands in row 203.
        m_commandGrid->addLayout(row, 100 + m_commandGrid->rowCount(), 0, 1, 6);
    }
    if (m_desc.portToggle) {
        const PortToggle &t = *m_desc.portToggle;
        auto *b = new ui::PushButton(QvTr::tr("关闭串口"), g);
        b->setObjectName(t.name);
        m_controls.add(b, t.mode);
        // The port toggle is placed by the grid's item count at six per row: with 8 items it lands
        // in row 1, column 2.
        const int n = m_commandGrid->count();
        m_commandGrid->addWidget(b, n / 6, n % 6);
        // A deferred toggle only raises its flag on click, and togglePort runs when the poll tick
        // serves deferred commands; otherwise it runs at once.
        if (t.deferred) {
            m_commands->addDeferred(t.name, [this]() -> QCoro::Task<void> {
                togglePort();
                co_return;
            });
            connect(b, &ui::PushButton::clicked, this, [this, name = t.name] { m_commands->raise(name); });
        } else {
            connect(b, &ui::PushButton::clicked, this, &Panel::togglePort);
        }
    }
    return g;
}

ui::PushButton *Panel::addCommand(const Command &c)
{
    // A command added after construction gets its enabled state from the current mode at once:
    // Always is always on, Debug only outside reading mode, Reading only in it. No button returned
    // means nothing to set.
    ui::PushButton *b = m_commands->add(c, m_commandGrid->parentWidget(), m_commandGrid);
    if (b) {
        const bool reading = readingMode();
        b->setEnabled(c.mode == Mode::Always || (c.mode == Mode::Debug && !reading) || (c.mode == Mode::Reading && reading));
    }
    return b;
}

ui::PushButton *Panel::addAction(const QString &name, const QString &caption, Mode mode, std::function<QCoro::Task<void>()> action,
                              bool deferred)
{
    Command c;
    c.name = name;
    c.caption = caption;
    c.mode = mode;
    c.deferred = deferred;
    // The wrapped action always reports success once it has finished, whatever it did.
    c.send = Action([action](CommandRunner &) -> QCoro::Task<bool> {
        co_await action();
        co_return true;
    });
    return addCommand(c);
}

ui::Label *Panel::addNote(const QString &text, const QString &name)
{
    auto *l = new ui::Label(text);
    // Only a named note is registered among the controls; an unnamed one is just shown in the
    // extra area.
    if (!name.isEmpty()) {
        l->setObjectName(name);
        m_controls.add(l);
    }
    m_extra->addWidget(l);
    return l;
}

void Panel::raise(const QString &name) { m_commands->raise(name); }
bool Panel::pending(const QString &name) const { return m_commands->pending(name); }

} // namespace qv::panel
