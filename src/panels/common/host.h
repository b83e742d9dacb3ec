#pragma once
#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>

class QWidget;



namespace qv {
namespace ui {
class Widget;
}
class Bus;
class Prompter;
class Session;

namespace panel {
class ControlMap;
class Counters;
class Display;
class PanelModel;

// What the frame's pieces may ask of their panel: the module's address, the bus, the display
// box, the counters, the prompter, the controls by name and the poll timer.
class PanelHost {
public:
    virtual ~PanelHost() = default;
    virtual QWidget *window() = 0; // parent of message boxes (null without a window)
    virtual ui::Widget *root() = 0; // the panel: the root of its controls, living as long as it does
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
    virtual PanelModel &model() = 0;
    // A reading by its control name (into the model; another control directly), and what it shows.
    virtual void setShown(const QString &name, const QString &text) = 0;
    virtual void setShown(const QString &name, const QString &text, const QColor &color) = 0;
    virtual QString shown(const QString &name) const = 0;
};

} // namespace panel
} // namespace qv
