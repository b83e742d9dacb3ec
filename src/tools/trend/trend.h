#pragma once
#include <QString>

class QMenu;
class QWidget;

namespace qv::panel {
class Panel;
}
namespace qv::ui {
class ValueBox;
}

namespace qv::tools {

class TrendWindow;

// Gives every value box of the panel (its read-only boxes the poll fills) the context-menu entry
// "加入趋势图", after the box's own entry (复制). Nothing is connected to the poll until a
// chart is open.
void attachTrend(panel::Panel &panel);

// The panel's open chart, or (create) a new one, shown.
TrendWindow *trendWindow(panel::Panel &panel, bool create = true);

// The context menu of a value box: the box's standard entries, then "加入趋势图" (objectName
// "qvAddTrend"). The caller owns the menu.
QMenu *trendMenu(panel::Panel &panel, ui::ValueBox *box);

} // namespace qv::tools
