/*
 * Answers a panel's boxes for a scripted run without showing them. message() picks a button from
 * the offered set, and input() takes a queued answer, the offered text or a cancel; each writes
 * one JSON line to the sink.
 */
#include "app/automation/scriptprompter.h"
#include "app/cli_common.h"
#include <QJsonObject>

namespace qv::automation {

namespace {

// A box with more than one button asks something.
bool isQuestion(int buttons) { return (buttons & (buttons - 1)) != 0; }

// Picks the first offered of Yes, Ok, Retry and Ignore, or Ok when none is offered; for example,
// Retry|Cancel gives Retry.
int yesButton(int buttons)
{
    for (const int b : {Prompter::Yes, Prompter::Ok, Prompter::Retry, Prompter::Ignore})
        if (buttons & b)
            return b;
    return Prompter::Ok;
}

// Prefers No, then Cancel, Abort and Ignore; for example, Abort|Retry|Ignore gives Abort.
int noButton(int buttons)
{
    for (const int b : {Prompter::No, Prompter::Cancel, Prompter::Abort, Prompter::Ignore})
        if (buttons & b)
            return b;
    return Prompter::Ok;
}

} // namespace

int ScriptPrompter::message(QWidget *, Icon, const QString &title, const QString &text, int buttons, int)
{
    QJsonObject m{{QStringLiteral("title"), title}, {QStringLiteral("text"), text}};
    // A box with one button or none takes Ok if offered, otherwise its yes-side button; zero
    // buttons also yields Ok.
    int answer = buttons & Ok ? int(Ok) : yesButton(buttons);
    // isQuestion() is true when more than one bit is set, and only then does the line carry an
    // "answer" key.
    if (isQuestion(buttons)) {
        answer = yes ? yesButton(buttons) : noButton(buttons);
        m.insert(QStringLiteral("answer"), yes ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
    m_sink(cli::json(QJsonObject{{QStringLiteral("message"), m}}) + '\n');
    return answer;
}

std::optional<QString> ScriptPrompter::input(QWidget *, const QString &title, const QString &label, const QString &text)
{
    QJsonObject m{{QStringLiteral("title"), title}, {QStringLiteral("text"), label}};
    std::optional<QString> given;
    // Queued answers are used first, even while yes is false.
    if (!answers.isEmpty())
        given = answers.takeFirst();
    else if (yes)
        given = text;
    m.insert(QStringLiteral("answer"), given ? QStringLiteral("Yes") : QStringLiteral("No"));
    if (given)
        m.insert(QStringLiteral("input"), *given);
    m_sink(cli::json(QJsonObject{{QStringLiteral("message"), m}}) + '\n');
    return given;
}

} // namespace qv::automation
