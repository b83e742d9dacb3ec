#include "panels/common/view.h"
#include "panels/common/controls.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>

namespace qv::panel {

namespace {
const QString kOn = QStringLiteral("1");
const QString kOff = QStringLiteral("0");

void guardWheel(QWidget *w, QObject *guard)
{
    w->setFocusPolicy(Qt::StrongFocus); // a click focuses it, the wheel alone does not
    w->installEventFilter(guard);
}
} // namespace

bool PanelView::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (event->type() != QEvent::Wheel || !w || w->hasFocus())
        return QObject::eventFilter(watched, event);
    // Handed to the parent, the wheel reaches the scrolling area around the panel.
    if (QWidget *parent = w->parentWidget())
        QApplication::sendEvent(parent, event);
    return true;
}

PanelView::PanelView(PanelModel &model, ControlMap &controls, QObject *parent)
    : QObject(parent), m_model(model), m_controls(controls)
{
    connect(&model, &PanelModel::readingsChanged, this, &PanelView::apply);
    connect(&model, &PanelModel::counterChanged, this, &PanelView::applyCounter);
    connect(&model, &PanelModel::statusChanged, this, &PanelView::applyStatus);
    connect(&model, &PanelModel::inputChanged, this, &PanelView::applyInput);
}

void PanelView::bind(QWidget *w, const QString &caption)
{
    const QString name = w->objectName();
    if (name.isEmpty())
        return;
    if (const int at = m_model.readingIndex(name); at >= 0) {
        // A value box written directly (a family's own code) still tells the model.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            connect(e, &QLineEdit::textChanged, this, [this, at](const QString &t) { m_model.setReading(at, t); });
        return;
    }
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        if (e->isReadOnly())
            return;
        m_model.addInput(name, caption, e->text());
        connect(e, &QLineEdit::textChanged, this, [this, name](const QString &t) { m_model.setInput(name, t, true); });
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        guardWheel(c, this);
        m_model.addInput(name, caption, c->currentText());
        auto changed = [this, name, c] { m_model.setInput(name, c->currentText(), true); };
        connect(c, &QComboBox::currentTextChanged, this, changed);
        connect(c, &QComboBox::editTextChanged, this, changed);
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
        guardWheel(spin, this);
    } else if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isCheckable()) {
        m_model.addInput(name, caption.isEmpty() ? b->text() : caption, b->isChecked() ? kOn : kOff);
        connect(b, &QAbstractButton::toggled, this, [this, name](bool on) { m_model.setInput(name, on ? kOn : kOff, true); });
    }
}

void PanelView::applyInput(const QString &name, const QString &text)
{
    QWidget *w = m_controls.get(name);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        if (e->text() != text)
            e->setText(text);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->currentText() == text)
            return;
        if (const int at = c->findText(text); at >= 0)
            c->setCurrentIndex(at);
        else if (c->isEditable())
            c->setEditText(text);
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        b->setChecked(text == kOn);
    }
}

QWidget *PanelView::boxOf(int reading)
{
    if (m_boxes.size() <= reading)
        m_boxes.resize(m_model.readings().size());
    QPointer<QWidget> &w = m_boxes[reading];
    if (!w)
        w = m_controls.get(m_model.reading(reading).name);
    return w;
}

void PanelView::apply(const QVector<int> &indexes)
{
    if (!m_live) {
        m_stale = true;
        return;
    }
    for (int i : indexes)
        if (QWidget *w = boxOf(i)) {
            const Reading &r = m_model.reading(i);
            setBoxText(w, r.text);
            setTextColor(w, r.color);
        }
}

void PanelView::applyCounter(const QString &name, qint64 value)
{
    if (!m_live) {
        m_stale = true;
        return;
    }
    if (auto *l = m_controls.find<QLabel>(name))
        l->setText(QString::number(value));
}

void PanelView::applyStatus(const QString &text, bool good)
{
    if (!m_status)
        return;
    setBoxText(m_status, text);
    setTextColor(m_status, good ? QColor(0, 0, 0) : QColor(Qt::red));
}

void PanelView::setLive(bool live)
{
    m_live = live;
    if (live)
        sync();
}

void PanelView::sync()
{
    if (!m_stale)
        return;
    m_stale = false;
    const bool live = std::exchange(m_live, true);
    QVector<int> all(m_model.readings().size());
    for (int i = 0; i < all.size(); ++i)
        all[i] = i;
    apply(all);
    for (const QString &c : m_model.counterNames())
        applyCounter(c, m_model.counter(c));
    m_live = live;
}

} // namespace qv::panel
