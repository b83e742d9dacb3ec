#pragma once
#include "tools/records/database.h"
#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace qv {
class Prompter;
}

namespace qv::tools::records {

// "测试记录": the sessions of the records database, newest first, and the export of the
// selected one to a CSV file.
class RecordsWindow : public QWidget {
    Q_OBJECT
public:
    RecordsWindow(Prompter &prompter, QWidget *parent = nullptr);
    ~RecordsWindow() override;

    // Reads the sessions again (the database of the setting "records/database").
    void refresh();
    QTreeWidget *list() const { return m_list; }
    // Writes the selected session to `path` and says so in the window; false (told through
    // the prompter) on failure.
    bool exportSelected(const QString &path);

private:
    void exportAsked();
    bool connectDb();

    Prompter &m_prompter;
    QString m_connection;
    Target m_target;
    QLabel *m_where = nullptr;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_export = nullptr;
    QLabel *m_saved = nullptr; // where the last export went
};

// Opens the window over `parent` (one at a time; a second call raises it).
RecordsWindow *showRecords(Prompter &prompter, QWidget *parent);

} // namespace qv::tools::records
