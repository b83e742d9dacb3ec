#pragma once
#include "panels/common/ui.h"
#include "panels/common/description.h"
#include <functional>

class QTimer;


namespace qv::panel {
class PanelHost;

// Frame2 "定时器": the elapsed-time clock (Timer2, Label20, Command1 "重新计时", Command3
// "停止计时") and the polling period (Check1 "发送周期", Text6, 1-65535 ms).
class Clock {
public:
    Clock(PanelHost &host, const ClockSection &section, ui::Widget *parent);
    ui::Widget *frame() const { return m_frame; }

    void start();
    void stop();
    bool running() const;
    // One second of the clock.
    void tick();
    static int intervalMs() { return 1000; }

    // Called with the new period when Check1 changes it.
    std::function<void(int ms)> periodChanged;

private:
    void setPeriodChecked(bool checked);
    void show();

    PanelHost &m_host;
    ui::Widget *m_frame = nullptr;
    QTimer *m_timer = nullptr;
    qint16 hour = 0, minu = 0, seco = 0;
};

} // namespace qv::panel
