/*
 * Implements the prompter with Qt's standard dialogs. message() translates Prompter button bits to
 * QMessageBox buttons and back through one table, and input() wraps a modal text dialog.
 */
#include "core/prompter.h"
#include <QInputDialog>
#include <QMessageBox>

namespace qv {

int BoxPrompter::message(QWidget *parent, Icon icon, const QString &title, const QString &text, int buttons,
                         int defaultButton)
{
    static const std::pair<int, QMessageBox::StandardButton> map[] = {
        {Ok, QMessageBox::Ok},         {Cancel, QMessageBox::Cancel}, {Abort, QMessageBox::Abort},
        {Retry, QMessageBox::Retry},   {Ignore, QMessageBox::Ignore}, {Yes, QMessageBox::Yes},
        {No, QMessageBox::No}};
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    QMessageBox::StandardButtons sb;
    // Each bit set in `buttons` adds its box button; bits outside the table add nothing.
    for (auto [ours, theirs] : map)
        if (buttons & ours)
            sb |= theirs;
    box.setStandardButtons(sb);
    // A default that is not in the table leaves the box's own default.
    for (auto [ours, theirs] : map)
        if (defaultButton == ours)
            box.setDefaultButton(theirs);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (auto [ours, theirs] : map)
        if (clicked == theirs)
            return ours;
    // When no table button was clicked, as when the box is closed by its frame, the answer is
    // Cancel if offered, else Abort, else Ok: buttons Ok|Cancel give Cancel.
    return (buttons & Cancel) ? Cancel : (buttons & Abort) ? Abort : Ok;
}

std::optional<QString> BoxPrompter::input(QWidget *parent, const QString &title, const QString &label, const QString &text)
{
    bool ok = false;
    const QString v = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
    // An accepted empty text gives an empty string; only cancelling gives nullopt.
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace qv
