#include "panels/common/display.h"
#include "bus/hexlog.h"
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

namespace qv::panel {

QString Display::text() const { return m_held ? m_shadow : m_box->toPlainText(); }

void Display::set(const QString &text)
{
    if (m_held) {
        m_changed = m_changed || m_shadow != text;
        m_shadow = text;
        return;
    }
    const QString now = m_box->toPlainText();
    if (now == text)
        return;
    // Most ticks rewrite a log that differs from the shown one only towards its end (the same
    // request, another reply): replacing the differing tail lays out only the lines it touches.
    qsizetype same = 0;
    const qsizetype n = std::min(now.size(), text.size());
    while (same < n && now[same] == text[same])
        ++same;
    QTextCursor tail(m_box->document());
    tail.setPosition(static_cast<int>(same));
    tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    tail.insertText(text.mid(same));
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
    m_held = false;
    if (m_changed)
        set(m_shadow);
    m_shadow.clear();
}

// A log that grows every tick: the new text goes in at the end, the document is not laid out
// again from the start (no undo history either, which would keep every change).
Display::Display(QPlainTextEdit *box) : m_box(box) { m_box->setUndoRedoEnabled(false); }

void Display::append(const QString &text)
{
    if (text.isEmpty())
        return;
    if (m_held) {
        m_shadow += text;
        m_changed = true;
        return;
    }
    QTextCursor end(m_box->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
}

void Display::clear()
{
    set({});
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
