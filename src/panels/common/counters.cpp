/*
 * Builds the counter row of the debug frame and keeps its counts in the panel model, which the
 * row's labels show. The constructor lays out captions and fixed-width count labels, starts each
 * built counter at 0 and wires the clear buttons. After that, value, set and bump reach a counter
 * only through known(): a name with neither a model counter nor a label of that name reads 0 and
 * ignores writes.
 */
#include "panels/common/counters.h"
#include "panels/common/controls.h"
#include "panels/common/decode.h"
#include "panels/common/model.h"
#include "base/tr.h"
#include "panels/common/ui.h"

namespace qv::panel {

Counters::Counters(const CounterSection &section, ControlMap &controls, PanelModel &model, ui::Widget *parent, ui::HBoxLayout *row)
    : m_section(section), m_controls(controls), m_model(model)
{
    auto label = [&](const QString &name, const QString &text) {
        auto *l = new ui::Label(text, parent);
        if (!name.isEmpty()) {
            l->setObjectName(name);
            controls.add(l);
        }
        row->addWidget(l);
        return l;
    };
    // A count changes on every read: its label keeps one size (room for ten digits), so that a
    // new count neither moves the row nor has the window's layout worked out again.
    auto count = [&](const QString &name) {
        ui::Label *l = label(name, QStringLiteral("0"));
        l->setFixedDigits(10);
        model.setCounter(name, 0);
    };
    label({}, QvTr::tr("返回字节数:"));
    count(QStringLiteral("Labfhzj"));
    auto *c6 = new ui::PushButton(QvTr::tr("清除计数"), parent);
    c6->setObjectName(QStringLiteral("Command6"));
    controls.add(c6);
    row->addWidget(c6);
    QObject::connect(c6, &ui::PushButton::clicked, c6, [this] { set(QStringLiteral("Labfhzj"), 0); });
    // Without the section shown, the row holds only Labfhzj and Command6, and LabErr and the
    // traffic counter get no label or model counter here.
    if (!section.shown)
        return;
    row->addSpacing(16);
    label({}, section.errorCaption);
    count(QStringLiteral("LabErr"));
    row->addSpacing(16);
    // With LabTX, the traffic count sits under the caption Label16; otherwise the name Label16 is
    // the count itself, captioned by Label17.
    if (section.traffic == Counter::LabTX) {
        label(QStringLiteral("Label16"), QvTr::tr("发送:"));
        count(QStringLiteral("LabTX"));
    } else {
        label(QStringLiteral("Label17"), QvTr::tr("收发:"));
        count(QStringLiteral("Label16"));
    }
    if (section.second)
        count(QStringLiteral("Labtx1"));
    if (!section.clearButton)
        return;
    auto *c9 = new ui::PushButton(section.clearCaption, parent);
    c9->setObjectName(QStringLiteral("Command9"));
    controls.add(c9);
    row->addWidget(c9);
    QObject::connect(c9, &ui::PushButton::clicked, c9, [this] { zero(); });
}

bool Counters::known(const QString &label) const
{
    if (m_model.hasCounter(label))
        return true;
    const auto *l = m_controls.find<ui::Label>(label);
    if (!l)
        return false;
    // The model is seeded from the label's current text the first time, so later reads start from
    // the shown number rather than from 0.
    m_model.setCounter(label, qint64(decode::val(l->text())));
    return true;
}

qint64 Counters::value(const QString &label) const { return known(label) ? m_model.counter(label) : 0; }

void Counters::set(const QString &label, qint64 v)
{
    if (known(label))
        m_model.setCounter(label, v);
}

// Labfhzj is left as it is; only Command6 clears it.
void Counters::zero()
{
    set(QStringLiteral("LabErr"), 0);
    set(traffic(), 0);
    if (m_section.second)
        set(QStringLiteral("Labtx1"), 0);
}

} // namespace qv::panel
