#pragma once
#include <QString>
#include <QWidget>
#include <optional>

namespace qv {

// The one way windows show message boxes and input boxes, so tests can script the answers.
class Prompter {
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum Button { Ok = 0x1, Cancel = 0x2, Abort = 0x4, Retry = 0x8, Ignore = 0x10, Yes = 0x20, No = 0x40 };

    virtual ~Prompter() = default;
    // Shows a message; returns the button pressed (Cancel/closing counts as the escape button).
    virtual int message(QWidget *parent, Icon icon, const QString &title, const QString &text, int buttons = Ok,
                        int defaultButton = 0) = 0;
    // Asks for a line of text; nullopt when cancelled.
    virtual std::optional<QString> input(QWidget *parent, const QString &title, const QString &label,
                                         const QString &text = {}) = 0;

    int info(QWidget *p, const QString &title, const QString &text) { return message(p, Icon::Information, title, text); }
    int warn(QWidget *p, const QString &title, const QString &text) { return message(p, Icon::Warning, title, text); }
    int error(QWidget *p, const QString &title, const QString &text) { return message(p, Icon::Critical, title, text); }
};

// The product's prompter: QMessageBox and QInputDialog.
class BoxPrompter final : public Prompter {
public:
    int message(QWidget *parent, Icon icon, const QString &title, const QString &text, int buttons = Ok,
                int defaultButton = 0) override;
    std::optional<QString> input(QWidget *parent, const QString &title, const QString &label,
                                 const QString &text = {}) override;
};

} // namespace qv
