#pragma once
#include <QString>
#include <QWidget>

namespace qv {

// The version of this build ("25.3.14"), the project's version.
QString buildVersion();

// frmabout: the product line, the software version and the maker's contact lines.
QWidget *createAboutWindow(QWidget *parent = nullptr);
// Form1: the two lines of usage instructions.
QWidget *createUsageWindow(QWidget *parent = nullptr);

// Both are modeless, centred, and close by their window frame.
QWidget *showAboutWindow();
QWidget *showUsageWindow();

} // namespace qv
