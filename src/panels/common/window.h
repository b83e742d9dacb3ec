#pragma once
#include "panels/common/uiwindow.h"
#include <QWidget>

namespace qv::panel {
class Panel;

// A panel's window: the widgets of its controls, sized to its content at the first showing.
// Closing it ends the panel.
class PanelWindow : public QWidget {
    Q_OBJECT
public:
    explicit PanelWindow(Panel &panel);
    ui::Mirror &mirror() { return m_mirror; }
    Panel &panel() const { return m_panel; }

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void fitToScreen();
    Panel &m_panel;
    ui::Mirror m_mirror;
    bool m_fitted = false;
};

} // namespace qv::panel
