#pragma once
#include "core/prompter.h"
#include <QList>
#include <QQueue>
#include <QString>

namespace qv::test {

// Records every message and input box and answers them from a script (default: the default
// button, or Ok; inputs answer with their preset text).
class ScriptedPrompter final : public Prompter {
public:
    struct Shown {
        Icon icon;
        QString title;
        QString text;
        int buttons;
        int defaultButton;
    };

    int message(QWidget *parent, Icon icon, const QString &title, const QString &text, int buttons = Ok,
                int defaultButton = 0) override;
    std::optional<QString> input(QWidget *parent, const QString &title, const QString &label,
                                 const QString &text = {}) override;

    void answer(int button) { m_answers.enqueue(button); }
    void answerInput(std::optional<QString> text) { m_inputs.enqueue(text); }

    QList<Shown> shown;
    QList<Shown> inputs;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); inputs.clear(); }

private:
    QQueue<int> m_answers;
    QQueue<std::optional<QString>> m_inputs;
};

} // namespace qv::test
