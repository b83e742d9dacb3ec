#include "panels/common/controls.h"
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <QtDebug>

namespace qv::panel {

bool ControlMap::add(QWidget *w, std::optional<Mode> mode)
{
    const QString name = w->objectName();
    if (m_controls.contains(name)) {
        qWarning("control %s built twice; the second is refused", qPrintable(name));
        m_duplicates.append(name);
        return false;
    }
    m_controls.insert(name, w);
    if (mode)
        m_modes.insert(name, *mode);
    if (onAdd)
        onAdd(w);
    return true;
}

void ControlMap::applyLoad()
{
    for (auto it = m_modes.cbegin(); it != m_modes.cend(); ++it)
        if (QWidget *w = get(it.key()))
            w->setEnabled(it.value() == Mode::Always);
}

void ControlMap::applyMode(bool reading)
{
    for (auto it = m_modes.cbegin(); it != m_modes.cend(); ++it) {
        QWidget *w = get(it.key());
        if (!w)
            continue;
        switch (it.value()) {
        case Mode::Debug: w->setEnabled(!reading); break;
        case Mode::Reading: w->setEnabled(reading); break;
        case Mode::Never: w->setEnabled(false); break;
        case Mode::Always: break;
        }
    }
}

std::optional<bool> ControlMap::enabledIn(const QString &name, bool reading) const
{
    const auto it = m_modes.constFind(name);
    if (it == m_modes.cend())
        return std::nullopt;
    switch (it.value()) {
    case Mode::Debug: return !reading;
    case Mode::Reading: return reading;
    case Mode::Never: return std::nullopt; // the window's own code switches it
    case Mode::Always: return true;
    }
    return std::nullopt;
}

QColor textColor(const QWidget *w)
{
    return w->palette().color(qobject_cast<const QLabel *>(w) ? QPalette::WindowText : QPalette::Text);
}

void setTextColor(QWidget *w, const QColor &color)
{
    const QPalette &shown = w->palette();
    if (shown.color(QPalette::Text) == color && shown.color(QPalette::WindowText) == color)
        return;
    QPalette p = shown;
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

void setBoxText(QWidget *w, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        if (e->text() != text)
            e->setText(text);
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        if (l->text() != text)
            l->setText(text);
    }
}

QString boxText(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    return {};
}

} // namespace qv::panel
