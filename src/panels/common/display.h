#pragma once
#include "panels/common/ui.h"
#include "panels/common/description.h"
#include <QByteArray>
#include <QList>
#include <QString>



namespace qv::panel {

// The display box Text4: poll errors, command echoes and replies; and the panel's hex log text.
class Display {
public:
    explicit Display(ui::PlainTextEdit *box);
    ui::PlainTextEdit *widget() const { return m_box; }
    QString text() const;
    void set(const QString &text);
    void append(const QString &text);
    void clear();
    QString &hexLog() { return m_hexLog; }

    // While held, the box's text changes only in memory; release() puts the result into the
    // box at once. A poll tick holds the box over its reads: a tick that logs its request and
    // two replies lays the box out once, not three times over.
    void hold();
    void release();

private:
    ui::PlainTextEdit *m_box;
    QString m_hexLog;
    bool m_held = false;
    bool m_changed = false;
    QString m_shadow; // the text while held
};

// Reply bytes in one of the hex log forms, with texts inserted after given bytes.
QString showReply(const QByteArray &bytes, HexForm form, const QList<Insert> &inserts = {});

} // namespace qv::panel
