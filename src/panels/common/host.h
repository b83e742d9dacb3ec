#pragma once
#include <QString>
#include <cstdint>
#include <optional>

class QWidget;

namespace qv {
class Bus;
class Prompter;
class Session;

namespace panel {
class ControlMap;
class Counters;
class Display;

// What the frame's pieces may ask of their panel: the module's address, the bus, the display
// box, the counters, the prompter, the controls by name and the poll timer.
class PanelHost {
public:
    virtual ~PanelHost() = default;
    virtual QWidget *window() = 0;       // parent of message boxes
    virtual Bus &bus() = 0;
    virtual Prompter &prompter() = 0;
    virtual Session &session() = 0;
    // The module address of every frame; nullopt (with a message box when `tell`) if modAddress
    // cannot be framed.
    virtual std::optional<std::uint8_t> address(bool tell = true) = 0;
    virtual Display &display() = 0;
    virtual Counters &counters() = 0;
    virtual ControlMap &controls() = 0;
    virtual const ControlMap &controls() const = 0;
    virtual bool readingMode() const = 0;
    // The number a range box or any other named box or combo holds (lenient parse; 0 if none).
    virtual double number(const QString &name) const = 0;
    // Timer1 alone stopped (true) or restarted at its period (false), the mode unchanged.
    virtual void holdPolling(bool hold) = 0;
};

} // namespace panel
} // namespace qv
