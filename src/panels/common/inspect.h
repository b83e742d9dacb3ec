#pragma once
#include "panels/common/ui.h"
#include <QList>
#include <QString>

namespace qv::panel {

// Every named control of a window as JSON-ready data: text, text colour (#rrggbb), enabled.
struct ControlState {
    QString name;
    QString text;
    QString color;
    bool enabled = true;
};
QList<ControlState> controlStates(const ui::Widget *root);

} // namespace qv::panel
