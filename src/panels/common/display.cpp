/*
 * Wraps the display box so writes can be gathered in memory and shown at once. set, append and
 * clear go to the box unless hold() is in force; then they change a shadow copy and note whether
 * it differs. release() writes the shadow into the box once, and only if something changed. text()
 * reads from the same place the writes went to. showReply formats reply bytes one at a time for
 * the log forms.
 */
#include "panels/common/display.h"
#include "bus/hexlog.h"
#include "panels/common/ui.h"
#include <algorithm>

namespace qv::panel {

QString Display::text() const { return m_held ? m_shadow : m_box->toPlainText(); }

void Display::set(const QString &text)
{
    if (m_held) {
        // Once the flag is set it stays set until the next hold(), so a later write that restores
        // the old text still counts as a change.
        m_changed = m_changed || m_shadow != text;
        m_shadow = text;
        return;
    }
    m_box->setPlainText(text);
}

void Display::hold()
{
    if (m_held)
        return;
    m_shadow = m_box->toPlainText();
    m_changed = false;
    m_held = true;
}

void Display::release()
{
    if (!m_held)
        return;
    // The flag must drop before set() is called, or set() would only write the shadow again and
    // never reach the box.
    m_held = false;
    if (m_changed)
        set(m_shadow);
    m_shadow.clear();
}

Display::Display(ui::PlainTextEdit *box) : m_box(box) {}

void Display::append(const QString &text)
{
    // Empty text is dropped before the held check, so it never marks a held box as changed.
    if (text.isEmpty())
        return;
    if (m_held) {
        m_shadow += text;
        m_changed = true;
        return;
    }
    m_box->insertAtEnd(text);
}

void Display::clear()
{
    set({});
    // The hex log is emptied together with the box; while held, only the shadow is emptied.
    m_hexLog.clear();
}

QString showReply(const QByteArray &bytes, HexForm form, const QList<Insert> &inserts)
{
    QString s;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const QByteArray one = bytes.mid(i, 1);
        switch (form) {
        case HexForm::Spaced: s += hexlog::spaced(one); break;
        case HexForm::LeadingBlank: s += hexlog::leadingBlank(one); break;
        case HexForm::LeadingBlankUnpadded: s += hexlog::leadingBlankUnpadded(one); break;
        case HexForm::Packed: s += hexlog::packed(one); break;
        }
        for (const Insert &ins : inserts)
            if (ins.after == i + 1 && i + 1 < bytes.size())
                s += ins.text;
    }
    return s;
}

} // namespace qv::panel
