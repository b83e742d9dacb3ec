#pragma once
#include "panels/common/ui.h"
#include "panels/common/description.h"
#include <memory>





namespace qv::panel {
class PanelHost;

// The single-channel part of the debug frame: the box checkoutsendtxt, its correction button
// Comfzjz and the buttons that fill the box. Two kinds: operation codes and channel numbers.
class DebugBoxPiece {
public:
    virtual ~DebugBoxPiece() = default;
    // A piece for the description's kind; nullptr for a window without one.
    static std::unique_ptr<DebugBoxPiece> make(PanelHost &host, const DebugBox &box);

    // Builds the box and its buttons into the debug frame's top row; `below` takes a frame of
    // channel buttons where the kind has one.
    virtual void build(ui::Widget *frame, ui::HBoxLayout *top, ui::VBoxLayout *below) = 0;
    // Comfzjz "单路校正"; true when a request was sent.
    virtual QCoro::Task<bool> correct() = 0;

protected:
    explicit DebugBoxPiece(PanelHost &host) : m_host(host) {}
    void buildBox(ui::Widget *frame, ui::HBoxLayout *top, const QString &defaultText);
    PanelHost &m_host;
};

// ComPhaseAngle: the three phase codes from the power-factor boxes (or, with Check_Phase ticked,
// typed into the debug box), sent as 0x2A and the codes, phase A's plus one.
QCoro::Task<void> sendPhaseCodes(PanelHost &host, const PhaseSection &phase, class CommandRunner &runner);

} // namespace qv::panel
