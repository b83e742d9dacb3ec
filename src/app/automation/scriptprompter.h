#pragma once
#include "core/prompter.h"
#include <QByteArray>
#include <QStringList>
#include <functional>

namespace qv::automation {

// The prompter of a scripted run: every message and question the operator would have seen goes
// out as one JSON line {"message":{"title":…,"text":…}}; a question is answered Yes (its Ok or
// Yes button) while `yes` is set, No (its Cancel, No or Abort) otherwise, and its line tells the
// answer ("answer":"Yes"|"No"). An input box takes the next of `answers`, else its offered text
// while `yes` is set, and is cancelled otherwise; its line tells the text given ("input").
class ScriptPrompter final : public Prompter {
public:
    explicit ScriptPrompter(std::function<void(const QByteArray &)> sink) : m_sink(std::move(sink)) {}

    bool yes = false;
    QStringList answers;

    int message(QWidget *parent, Icon icon, const QString &title, const QString &text, int buttons = Ok,
                int defaultButton = 0) override;
    std::optional<QString> input(QWidget *parent, const QString &title, const QString &label, const QString &text = {}) override;

private:
    std::function<void(const QByteArray &)> m_sink;
};

} // namespace qv::automation
