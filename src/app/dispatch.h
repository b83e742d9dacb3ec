#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qv {

// The ordered model-code → panel table; exact, case-sensitive matches; the first row wins.
// Any other code (also an empty one) opens the fallback panel.
QString panelForModel(const QString &model);
QString fallbackPanel();
// Every panel name the table knows, in table order (fallback last).
QStringList allPanels();
// The table's rows in order: model codes and the panel they open (fallback not included).
QList<QPair<QStringList, QString>> dispatchRows();

} // namespace qv
