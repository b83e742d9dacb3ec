/*
 * Connects a panel's model and its controls in both directions. Model signals reach the controls
 * through apply, applyCounter, applyStatus and applyInput, and each finds its widget by name in
 * the ControlMap. bind runs the other way: it registers an editable control as a model input and
 * forwards each later change with setInput. Reading boxes are looked up once and cached by reading
 * index in m_boxes.
 */
#include "panels/common/view.h"
#include "panels/common/controls.h"

namespace qv::panel {

namespace {
// A checkable button's state travels through the model as this text; applyInput checks only for
// kOn, so any other text unchecks the button.
const QString kOn = QStringLiteral("1");
const QString kOff = QStringLiteral("0");
} // namespace

PanelView::PanelView(PanelModel &model, ControlMap &controls, QObject *parent)
    : QObject(parent), m_model(model), m_controls(controls)
{
    connect(&model, &PanelModel::readingsChanged, this, &PanelView::apply);
    connect(&model, &PanelModel::counterChanged, this, &PanelView::applyCounter);
    connect(&model, &PanelModel::statusChanged, this, &PanelView::applyStatus);
    connect(&model, &PanelModel::inputChanged, this, &PanelView::applyInput);
}

void PanelView::bind(ui::Widget *w, const QString &caption)
{
    const QString name = w->objectName();
    if (name.isEmpty())
        return;
    // A name the model knows as a reading is never made an input, even when its box is editable.
    if (const int at = m_model.readingIndex(name); at >= 0) {
        // A value box written directly (a family's own code) still tells the model.
        if (auto *e = qobject_cast<ui::LineEdit *>(w))
            connect(e, &ui::LineEdit::textChanged, this, [this, at](const QString &t) { m_model.setReading(at, t); });
        return;
    }
    if (auto *e = qobject_cast<ui::LineEdit *>(w)) {
        // A read-only box that is not a reading is neither an input nor watched.
        if (e->isReadOnly())
            return;
        m_model.addInput(name, caption, e->text());
        connect(e, &ui::LineEdit::textChanged, this, [this, name](const QString &t) { m_model.setInput(name, t, true); });
    } else if (auto *c = qobject_cast<ui::ComboBox *>(w)) {
        m_model.addInput(name, caption, c->currentText());
        connect(c, &ui::ComboBox::currentTextChanged, this, [this, name](const QString &t) { m_model.setInput(name, t, true); });
    } else if (auto *b = qobject_cast<ui::AbstractButton *>(w); b && b->isCheckable()) {
        m_model.addInput(name, caption.isEmpty() ? b->text() : caption, b->isChecked() ? kOn : kOff);
        connect(b, &ui::AbstractButton::toggled, this, [this, name](bool on) { m_model.setInput(name, on ? kOn : kOff, true); });
    }
}

void PanelView::applyInput(const QString &name, const QString &text)
{
    ui::Widget *w = m_controls.get(name);
    if (auto *e = qobject_cast<ui::LineEdit *>(w)) {
        e->setText(text);
    } else if (auto *c = qobject_cast<ui::ComboBox *>(w)) {
        // A text already shown is left alone. A text not among the items is written only into an
        // editable combo; otherwise the combo keeps its current item.
        if (c->currentText() == text)
            return;
        if (const int at = c->findText(text); at >= 0)
            c->setCurrentIndex(at);
        else if (c->isEditable())
            c->setEditText(text);
    } else if (auto *b = qobject_cast<ui::AbstractButton *>(w)) {
        b->setChecked(text == kOn);
    }
}

ui::Widget *PanelView::boxOf(int reading)
{
    // The cache grows to the model's reading count on first need. A QPointer that became null
    // after its widget was destroyed is looked up by name again.
    if (m_boxes.size() <= reading)
        m_boxes.resize(m_model.readings().size());
    QPointer<ui::Widget> &w = m_boxes[reading];
    if (!w)
        w = m_controls.get(m_model.reading(reading).name);
    return w;
}

void PanelView::apply(const QVector<int> &indexes)
{
    for (int i : indexes)
        if (ui::Widget *w = boxOf(i)) {
            const Reading &r = m_model.reading(i);
            setBoxText(w, r.text);
            w->setTextColor(r.color);
        }
}

void PanelView::applyCounter(const QString &name, qint64 value)
{
    // A counter with no label of that name is ignored.
    if (auto *l = m_controls.find<ui::Label>(name))
        l->setText(QString::number(value));
}

void PanelView::applyStatus(const QString &text, bool good)
{
    // Before setStatusLabel, or after its label is destroyed, status is dropped.
    if (!m_status)
        return;
    m_status->setText(text);
    m_status->setTextColor(good ? QColor(0, 0, 0) : QColor(Qt::red));
}

} // namespace qv::panel
