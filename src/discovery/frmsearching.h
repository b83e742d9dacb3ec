#pragma once
#include "core/context.h"
#include "discovery/scanner.h"
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qv {

// The scan window: polls one address per tick, adds each module that answers to the found
// modules (which the main window lists), shows how far the range is done, and closes at the
// end of the range or on "停止". How the scan ended goes to the found modules' summary.
class FrmSearching : public QWidget {
    Q_OBJECT
public:
    explicit FrmSearching(Context &ctx, QWidget *parent = nullptr);
    ~FrmSearching() override;

    // Opens the port if closed and starts the scan from the session's range.
    void begin();
    Scanner *scanner() const { return m_scanner; }

    // The line that sums a scan up.
    enum class End { Complete, Stopped, Failed };
    static QString summaryText(End end, int from, int to, int done, int found, const QString &why = {});

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void onFound(const ScanHit &hit);
    void onProgress(int done, int total);
    void onFinished(bool foundAny);
    void onFailed(const QString &message);
    void onStop();
    // Writes the summary once and marks the scan as over.
    void conclude(End end, const QString &why = {});

    Context &m_ctx;
    Scanner *m_scanner = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_label4 = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_progress = nullptr;
    QLabel *m_summary = nullptr;
    bool m_concluded = false;
};

// Creates, shows and starts the scan window (the main window is held disabled while it is open).
FrmSearching *showScanWindow(Context &ctx);

} // namespace qv
