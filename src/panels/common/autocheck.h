#pragma once
#include "panels/common/ui.h"
#include "panels/common/description.h"
#include "panels/common/replystore.h"



namespace qv::panel {
class PanelHost;

// The linear-point frames (Fravolt "电压线性点", Fraline "电流线性点") and the automatic check
// CheAutodata "执行自动检验数据" with its summary box Text5.
class AutoCheck {
public:
    AutoCheck(PanelHost &host, LinearPoints points, ui::Widget *parent);
    ui::Widget *widget() const { return m_widget; }

    // The check box is there and ticked.
    bool active() const;
    // Each tick first: the summary box emptied.
    void clearSummary();
    // Decodes the checked fields from the store, marks the readings off their point in red with
    // "超标", fills the summary and logs the currents of a failing tick into Text4.
    void run(const ReplyStore &store);

private:
    // The power meters' part: powers, power factor and frequency against the phase-angle point.
    void runPower(const ReplyStore &store);
    // The verdict and the points into the model's check.
    void publish(const QString &verdict);

    PanelHost &m_host;
    LinearPoints m_points;
    ui::Widget *m_widget = nullptr;
};

} // namespace qv::panel
