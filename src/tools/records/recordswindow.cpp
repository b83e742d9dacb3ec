/*
 * Shows the sessions recorded in the configured database and turns one into a CSV export or a PDF
 * report. The window keeps a connection of its own, under a per-window name, which refresh()
 * reopens from the settings before reading the sessions and their verdicts. Those verdicts feed
 * both the session list and the yield tab. The exports and the report reuse that connection, and
 * each ends in a prompt when it fails. selectedSession() reads whichever tab is current, so the
 * buttons follow the tab.
 */
#include "tools/records/recordswindow.h"
#include "tools/records/report.h"
#include "tools/records/yield.h"
#include "core/prompter.h"
#include "base/tr.h"
#include <QBrush>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::tools::records {

RecordsWindow::RecordsWindow(Prompter &prompter, QWidget *parent) : QWidget(parent, Qt::Window), m_prompter(prompter)
{
    static int serial = 0;
    // A per-window connection name, kept apart from the writers' names.
    m_connection = QStringLiteral("qvrecords-window-%1").arg(++serial);
    // Deleted on close; the destructor closes the connection, and showRecords' pointer turns null.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("qvRecords"));
    setWindowTitle(QvTr::tr("测试记录"));
    auto *v = new QVBoxLayout(this);
    m_where = new QLabel(this);
    m_where->setObjectName(QStringLiteral("qvRecordsDatabase"));
    m_where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(m_where);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("qvRecordsTabs"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("qvRecordsList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QvTr::tr("会话"), QvTr::tr("开始时间"), QvTr::tr("窗口"), QvTr::tr("型号"),
                             QvTr::tr("地址"), QvTr::tr("串口"), QvTr::tr("测试台"), QvTr::tr("条数"), QvTr::tr("结论")});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tabs->addTab(m_list, QvTr::tr("会话"));
    // The line's yield: a row per day and model, its sessions under it.
    m_yield = new QTreeWidget(this);
    m_yield->setObjectName(QStringLiteral("qvRecordsYield"));
    m_yield->setHeaderLabels({QvTr::tr("日期"), QvTr::tr("型号"), QvTr::tr("会话数"), QvTr::tr("合格"), QvTr::tr("不合格"),
                              QvTr::tr("未检验"), QvTr::tr("合格率")});
    m_yield->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tabs->addTab(m_yield, QvTr::tr("合格率"));
    v->addWidget(m_tabs, 1);
    auto *h = new QHBoxLayout;
    auto *reload = new QPushButton(QvTr::tr("刷新"), this);
    reload->setObjectName(QStringLiteral("qvRecordsRefresh"));
    m_export = new QPushButton(QvTr::tr("导出CSV…"), this);
    m_export->setObjectName(QStringLiteral("qvRecordsExport"));
    m_export->setEnabled(false);
    m_report = new QPushButton(QvTr::tr("报告…"), this);
    m_report->setObjectName(QStringLiteral("qvRecordsReport"));
    m_report->setToolTip(QvTr::tr("把选中的会话写成 PDF 测试报告"));
    m_report->setEnabled(false);
    auto *close = new QPushButton(QvTr::tr("关闭"), this);
    m_saved = new QLabel(this);
    m_saved->setObjectName(QStringLiteral("qvRecordsSaved"));
    m_saved->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_saved->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // a long path widens nothing
    h->addWidget(reload);
    h->addWidget(m_saved, 1);
    h->addWidget(m_report);
    h->addWidget(m_export);
    h->addWidget(close);
    v->addLayout(h);
    connect(reload, &QPushButton::clicked, this, &RecordsWindow::refresh);
    connect(m_export, &QPushButton::clicked, this, &RecordsWindow::exportAsked);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_report, &QPushButton::clicked, this, &RecordsWindow::reportAsked);
    // 导出CSV… exports the session, or on the yield's tab the yield; 报告… wants a session.
    const auto enable = [this] {
        const bool yield = m_tabs->currentWidget() == m_yield;
        m_export->setEnabled(yield ? m_yield->topLevelItemCount() > 0 : !m_list->selectedItems().isEmpty());
        m_report->setEnabled(selectedSession() != 0);
    };
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, enable);
    connect(m_yield, &QTreeWidget::itemSelectionChanged, this, enable);
    connect(m_tabs, &QTabWidget::currentChanged, this, enable);
    // Only session rows carry an id; activating a group does nothing.
    connect(m_yield, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        if (item->data(0, Qt::UserRole).toLongLong() != 0)
            reportAsked();
    });
    resize(900, 460);
    refresh();
}

RecordsWindow::~RecordsWindow()
{
    if (QSqlDatabase::contains(m_connection))
        records::close(m_connection);
}

// Closes any earlier connection and reopens from the current settings, so a changed database
// setting takes effect on the next refresh. On failure the label keeps the target's name if the
// settings produced one, and a warning gives the reason.
bool RecordsWindow::connectDb()
{
    if (QSqlDatabase::contains(m_connection))
        records::close(m_connection);
    QString why;
    const auto t = Target::fromSettings(&why);
    if (t) {
        m_target = *t;
        m_where->setText(QvTr::tr("数据库：%1").arg(m_target.shown()));
        if (records::open(m_target, m_connection, &why))
            return true;
    }
    m_where->setText(QvTr::tr("数据库：%1（无法打开）").arg(t ? m_target.shown() : QString()));
    m_prompter.message(this, Prompter::Icon::Warning, QvTr::tr("测试记录"),
                       QvTr::tr("无法打开测试记录数据库：%1").arg(why));
    return false;
}

// Both views are cleared first, so a failed connection or session read leaves them empty. A
// failing verdict read only warns, and the sessions are still listed.
void RecordsWindow::refresh()
{
    m_list->clear();
    m_yield->clear();
    if (!connectDb())
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QString why;
    const QList<SessionInfo> list = sessions(db, &why);
    if (!why.isEmpty()) {
        m_prompter.message(this, Prompter::Icon::Warning, QvTr::tr("测试记录"), QvTr::tr("无法读取测试记录：%1").arg(why));
        return;
    }
    QHash<qint64, Verdict> verdicts;
    const QList<SessionVerdict> judged = sessionVerdicts(db, &why);
    if (!why.isEmpty())
        m_prompter.message(this, Prompter::Icon::Warning, QvTr::tr("测试记录"), QvTr::tr("无法读取测试记录：%1").arg(why));
    for (const SessionVerdict &s : judged)
        verdicts.insert(s.id, s.verdict);
    for (const SessionInfo &s : list) {
        // A session without a verdict counts as unchecked.
        const Verdict verdict = verdicts.value(s.id, Verdict::Unchecked);
        // The window column shows the recorded title, or the form name when there is none; its
        // tooltip gives the form name.
        auto *item = new QTreeWidgetItem(m_list, {QString::number(s.id),
                                                  s.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                                  s.title.isEmpty() ? s.panel : s.title, s.model,
                                                  QString::number(s.address), s.port, s.host, QString::number(s.entries),
                                                  verdictText(verdict)});
        // The id kept as data is what selectedSession and exportSelected read.
        item->setData(0, Qt::UserRole, s.id);
        item->setToolTip(2, s.panel);
        if (verdict == Verdict::Failed)
            item->setForeground(8, QBrush(QColor(0xc0, 0, 0)));
    }
    // Makes the first row current so export and report are usable at once.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    fillYield(judged);
}

// Builds one top-level row per yieldRows group with its counts and its yield to one decimal, e.g.
// 87.5 shows as "87.5%", while an absent yield leaves the cell empty. Under each group goes a
// child row per session, looked up by id. byId holds pointers into judged, which outlives this
// call as its parameter.
void RecordsWindow::fillYield(const QList<SessionVerdict> &judged)
{
    m_yield->clear();
    QHash<qint64, const SessionVerdict *> byId;
    for (const SessionVerdict &s : judged)
        byId.insert(s.id, &s);
    for (const YieldRow &r : yieldRows(judged)) {
        const auto y = r.yield();
        auto *group = new QTreeWidgetItem(m_yield, {r.day.toString(Qt::ISODate), r.model, QString::number(r.total()),
                                                    QString::number(r.passed), QString::number(r.failed),
                                                    QString::number(r.unchecked), y ? QString::number(*y, 'f', 1) + QLatin1Char('%') : QString()});
        if (r.failed > 0)
            group->setForeground(4, QBrush(QColor(0xc0, 0, 0)));
        // Each session of the group: its number, time and verdict; activated, its report.
        for (const qint64 id : r.sessions) {
            const SessionVerdict *s = byId.value(id);
            // The verdict shows in just one of the three count columns, under the group's matching
            // count; the middle column stays empty.
            auto *item = new QTreeWidgetItem(group, {QvTr::tr("会话 %1").arg(id),
                                                     s->started.toLocalTime().toString(QStringLiteral("HH:mm:ss")),
                                                     QString(), s->verdict == Verdict::Passed ? QvTr::tr("合格") : QString(),
                                                     s->verdict == Verdict::Failed ? QvTr::tr("不合格") : QString(),
                                                     s->verdict == Verdict::Unchecked ? QvTr::tr("未检验") : QString()});
            item->setData(0, Qt::UserRole, id);
        }
    }
}

qint64 RecordsWindow::selectedSession() const
{
    // The first selected item of the current tab; a group row or an empty selection gives 0, which
    // every caller treats as no session.
    const QTreeWidget *t = m_tabs->currentWidget() == m_yield ? m_yield : m_list;
    const QList<QTreeWidgetItem *> items = t->selectedItems();
    return items.isEmpty() ? 0 : items.first()->data(0, Qt::UserRole).toLongLong();
}

void RecordsWindow::saved(const QString &path) { m_saved->setText(QvTr::tr("已导出到 %1").arg(QDir::toNativeSeparators(path))); }

// Loads the whole report before writing the PDF. A missing session gets its own reason, and a
// failure to load or write ends in one prompt naming the path. With nothing selected, or no
// connection, it returns false without prompting.
bool RecordsWindow::reportSelected(const QString &path)
{
    const qint64 id = selectedSession();
    if (id == 0 || !QSqlDatabase::contains(m_connection))
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QString why;
    Report report;
    const LoadResult loaded = loadReport(db, id, &report, &why);
    if (loaded == LoadResult::NoSession)
        why = QvTr::tr("没有会话 %1").arg(id);
    if (loaded == LoadResult::Loaded && writePdf(report, path, &why)) {
        saved(path);
        return true;
    }
    m_prompter.message(this, Prompter::Icon::Critical, QvTr::tr("测试记录"),
                       QvTr::tr("报告未能写入：%1（%2）").arg(QDir::toNativeSeparators(path), why));
    return false;
}

void RecordsWindow::reportAsked()
{
    const qint64 id = selectedSession();
    if (id == 0)
        return;
    // Suggests a name with the session id in the home directory; a cancelled dialog returns an
    // empty path and nothing is written.
    const QString suggested = QDir::home().filePath(QvTr::tr("测试报告-%1.pdf").arg(id));
    const QString path = QFileDialog::getSaveFileName(this, QvTr::tr("保存测试报告"), suggested, QvTr::tr("PDF 文件 (*.pdf)"));
    if (!path.isEmpty())
        reportSelected(path);
}

bool RecordsWindow::exportYield(const QString &path)
{
    if (!QSqlDatabase::contains(m_connection))
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QString why;
    // Reads the verdicts afresh rather than from the tab, so the file matches the database at
    // export time.
    const QList<SessionVerdict> judged = sessionVerdicts(db, &why);
    if (why.isEmpty() && exportYieldCsv(yieldRows(judged), path, &why)) {
        saved(path);
        return true;
    }
    m_prompter.message(this, Prompter::Icon::Critical, QvTr::tr("测试记录"),
                       QvTr::tr("导出失败：%1（%2）").arg(QDir::toNativeSeparators(path), why));
    return false;
}

bool RecordsWindow::exportSelected(const QString &path)
{
    // Always the session list, whatever tab is current; exportAsked sends the yield tab elsewhere.
    const QList<QTreeWidgetItem *> items = m_list->selectedItems();
    if (items.isEmpty() || !QSqlDatabase::contains(m_connection))
        return false;
    const qint64 id = items.first()->data(0, Qt::UserRole).toLongLong();
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QString why;
    if (exportCsv(db, id, path, &why)) {
        saved(path);
        return true;
    }
    m_prompter.message(this, Prompter::Icon::Critical, QvTr::tr("测试记录"),
                       QvTr::tr("导出失败：%1（%2）").arg(QDir::toNativeSeparators(path), why));
    return false;
}

void RecordsWindow::exportAsked()
{
    if (m_tabs->currentWidget() == m_yield) {
        const QString path = QFileDialog::getSaveFileName(this, QvTr::tr("导出合格率"), QDir::home().filePath(QvTr::tr("合格率.csv")),
                                                          QvTr::tr("CSV 文件 (*.csv)"));
        if (!path.isEmpty())
            exportYield(path);
        return;
    }
    const QList<QTreeWidgetItem *> items = m_list->selectedItems();
    if (items.isEmpty())
        return;
    // Named after the id as shown in column 0.
    const QString suggested = QDir::home().filePath(QvTr::tr("测试记录-%1.csv").arg(items.first()->text(0)));
    const QString path = QFileDialog::getSaveFileName(this, QvTr::tr("导出测试记录"), suggested,
                                                      QvTr::tr("CSV 文件 (*.csv)"));
    if (!path.isEmpty())
        exportSelected(path);
}

RecordsWindow *showRecords(Prompter &prompter, QWidget *parent)
{
    // One window at a time; the pointer clears when the window deletes itself on close. While a
    // window exists, the prompter and parent of later calls are ignored.
    static QPointer<RecordsWindow> window;
    if (!window)
        window = new RecordsWindow(prompter, parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace qv::tools::records
