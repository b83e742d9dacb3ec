#include "panels/common/inspect.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace qv::panel {

QList<ControlState> controlStates(const QWidget *root)
{
    QList<ControlState> out;
    const auto hex = [](const QColor &c) { return c.name(QColor::HexRgb); };
    for (QWidget *w : root->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        // "qv" names are the operator's tools (monitor, records), not the module window's controls.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || name.startsWith(QLatin1String("qv")))
            continue;
        ControlState s;
        s.name = name;
        s.enabled = w->isEnabled();
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            s.text = e->text();
            s.color = hex(e->palette().color(QPalette::Text));
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
            s.text = p->toPlainText();
            s.color = hex(p->palette().color(QPalette::Text));
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            s.text = c->currentText();
            s.color = hex(c->palette().color(QPalette::Text));
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            s.text = b->text();
            s.color = hex(b->palette().color(qobject_cast<QPushButton *>(w) ? QPalette::ButtonText : QPalette::WindowText));
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            s.text = g->title();
            s.color = hex(g->palette().color(QPalette::WindowText));
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            s.text = l->text();
            s.color = hex(l->palette().color(QPalette::WindowText));
        } else {
            continue;
        }
        out.append(s);
    }
    return out;
}

} // namespace qv::panel
