#pragma once
#include "core/context.h"
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace qv {

class FrmProper;

// The search dialog: address range, the two scan options, the current port and baud rate
// (following the port as it changes). OK starts the scan window. While it is shown the main
// window is held disabled.
class FrmSearch : public QWidget {
    Q_OBJECT
public:
    explicit FrmSearch(Context &ctx, QWidget *parent = nullptr);

    // The start box (Text2); the address dialog sets it after a successful write.
    void setStartAddress(const QString &text);
    // The port and baud labels (Label2(2), Label2(3)).
    void setPortLabels(const QString &port, const QString &baud);

    QLineEdit *startBox() const { return m_text2; }
    QLineEdit *endBox() const { return m_text1; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void onBattery(bool checked);
    void onOk();
    QWidget *buildFastScan();
    void syncFastScan();

    Context &m_ctx;
    QLineEdit *m_text1 = nullptr; // last address
    QLineEdit *m_text2 = nullptr; // first address
    QLabel *m_label2[6] = {};
    QCheckBox *m_dianchi = nullptr;
    QCheckBox *m_checkUP = nullptr;
    QCheckBox *m_fast = nullptr;       // qvFastScan
    QSpinBox *m_fastMargin = nullptr;  // qvFastMargin
    QSpinBox *m_fastRetries = nullptr; // qvFastRetries
    QLabel *m_fastLimit = nullptr;     // qvFastLimit
};

// The session's search dialog: the one open or prepared, or (create) a new one, not shown.
FrmSearch *searchDialog(Context &ctx, bool create = true);
// Shows the session's search dialog over the main window, which it holds disabled while open.
FrmSearch *showSearchDialog(Context &ctx);

// Shows the serial settings dialog (or raises the open one); its OK shows the search dialog
// with the new port and baud rate (loading it if it is not open).
FrmProper *openSerialSettings(Context &ctx);

} // namespace qv
