#pragma once
#include <QString>
#include <QWidget>

class QMenu;

namespace qv::ui {

// A reading's box in the window: a framed line of text, read only. A new value costs an
// assignment and a repaint of the box, nothing more: no text layout is kept, no cursor,
// no undo, no geometry to work out again (the poll rewrites up to ~160 of them every period).
// Its menu copies the value; Ctrl+C does too when it has the focus.
class ValueBox : public QWidget {
    Q_OBJECT
public:
    explicit ValueBox(QWidget *parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool isReadOnly() const { return true; }
    // The box's own menu (Copy), which others may add to.
    QMenu *createStandardContextMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void copy() const;
    QString m_text;
};

} // namespace qv::ui
