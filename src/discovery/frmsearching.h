#pragma once
#include "core/context.h"
#include "discovery/scanner.h"
#include <QWidget>

class QLabel;
class QPushButton;

namespace qv {

// The scan window: polls one address per tick, adds a row to the main window's list for each
// module that answers, and closes at the end of the range or on "停止".
class FrmSearching : public QWidget {
    Q_OBJECT
public:
    explicit FrmSearching(Context &ctx, QWidget *parent = nullptr);
    ~FrmSearching() override;

    // Opens the port if closed and starts the scan from the session's range.
    void begin();
    Scanner *scanner() const { return m_scanner; }

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void onFound(const ScanHit &hit);
    void onFinished(bool foundAny);
    void onFailed(const QString &message);
    void onStop();
    void enableMain();

    Context &m_ctx;
    Scanner *m_scanner = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_label4 = nullptr;
};

// Creates, shows and starts the scan window (the main window is disabled while it is open).
FrmSearching *showScanWindow(Context &ctx);

} // namespace qv
