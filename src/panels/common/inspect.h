#pragma once
#include <QList>
#include <QString>

class QWidget;

namespace qv::panel {

// Every named control of a window as JSON-ready data: text, text colour (#rrggbb), enabled.
struct ControlState {
    QString name;
    QString text;
    QString color;
    bool enabled = true;
};
QList<ControlState> controlStates(const QWidget *root);

} // namespace qv::panel
