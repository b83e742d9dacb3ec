#pragma once
#include "core/context.h"
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace qv {

// The search dialog: address range, the two scan options, the current port and baud rate.
// OK starts the scan window; closing it (by any means) enables the main window again.
class FrmSearch : public QWidget {
    Q_OBJECT
public:
    explicit FrmSearch(Context &ctx, QWidget *parent = nullptr);
    ~FrmSearch() override;

    // The start box (Text2); the address dialog sets it after a successful write.
    void setStartAddress(const QString &text);
    // The port and baud labels (Label2(2), Label2(3)).
    void setPortLabels(const QString &port, const QString &baud);

    QLineEdit *startBox() const { return m_text2; }
    QLineEdit *endBox() const { return m_text1; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void onBattery(bool checked);
    void onOk();
    void enableMain();

    Context &m_ctx;
    QLineEdit *m_text1 = nullptr; // last address
    QLineEdit *m_text2 = nullptr; // first address
    QLabel *m_label2[6] = {};
    QCheckBox *m_dianchi = nullptr;
    QCheckBox *m_checkUP = nullptr;
};

// The session's search dialog: the one open or prepared, or (create) a new one, not shown.
FrmSearch *searchDialog(Context &ctx, bool create = true);
// Shows the session's search dialog over the main window, which it disables while open.
FrmSearch *showSearchDialog(Context &ctx);

// The main window's module list (`LV`), if there is one.
QTreeWidget *moduleList(const Context &ctx);

} // namespace qv
