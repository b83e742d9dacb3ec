#pragma once
#include "tools/records/database.h"
#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {
class Prompter;
}

namespace qv::tools::records {

struct SessionVerdict;

// "测试记录": the sessions of the records database, newest first, with their verdicts; the line's
// yield (sessions by day and model, passed and failed, each group's sessions under it); the
// export of the selected session to a CSV file and its report to a PDF file, and of the yield to
// a CSV file.
class RecordsWindow : public QWidget {
    Q_OBJECT
public:
    RecordsWindow(Prompter &prompter, QWidget *parent = nullptr);
    ~RecordsWindow() override;

    // Reads the sessions again (the database of the setting "records/database").
    void refresh();
    QTreeWidget *list() const { return m_list; }
    QTreeWidget *yieldList() const { return m_yield; }
    QTabWidget *tabs() const { return m_tabs; }
    // Writes the selected session to `path` and says so in the window; false (told through
    // the prompter) on failure.
    bool exportSelected(const QString &path);
    // The report of the session selected in the tab shown, into `path`; the same.
    bool reportSelected(const QString &path);
    // The yield as CSV into `path`; the same.
    bool exportYield(const QString &path);

private:
    void exportAsked();
    void reportAsked();
    void fillYield(const QList<SessionVerdict> &judged);
    // The session selected in the tab shown (0: none).
    qint64 selectedSession() const;
    void saved(const QString &path);
    bool connectDb();

    Prompter &m_prompter;
    QString m_connection;
    Target m_target;
    QLabel *m_where = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTreeWidget *m_list = nullptr;
    QTreeWidget *m_yield = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_report = nullptr;
    QLabel *m_saved = nullptr; // where the last export went
};

// Opens the window over `parent` (one at a time; a second call raises it).
RecordsWindow *showRecords(Prompter &prompter, QWidget *parent);

} // namespace qv::tools::records
