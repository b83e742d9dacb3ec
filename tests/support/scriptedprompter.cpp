/*
 * Answers prompts from two queues filled by answer() and answerInput(), logging each call first so
 * a test can check what was asked even after the script runs out.
 */
#include "scriptedprompter.h"

namespace qv::test {

int ScriptedPrompter::message(QWidget *, Icon icon, const QString &title, const QString &text, int buttons, int defaultButton)
{
    shown.append({icon, title, text, buttons, defaultButton});
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    // An unscripted message returns defaultButton, or Ok when that is 0.
    return defaultButton ? defaultButton : Ok;
}

std::optional<QString> ScriptedPrompter::input(QWidget *, const QString &title, const QString &label, const QString &text)
{
    // Input boxes go into inputs, with the label in the text field.
    inputs.append({Icon::None, title, label, 0, 0});
    if (!m_inputs.isEmpty())
        return m_inputs.dequeue();
    return text;
}

} // namespace qv::test
