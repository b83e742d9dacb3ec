#include "panels/common/display.h"
#include "bus/hexlog.h"
#include <QPlainTextEdit>

namespace qv::panel {

QString Display::text() const { return m_box->toPlainText(); }

void Display::set(const QString &text)
{
    if (m_box->toPlainText() != text)
        m_box->setPlainText(text);
}

void Display::append(const QString &text) { set(this->text() + text); }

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
