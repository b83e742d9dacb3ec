#include "tools/records/recordswindow.h"
#include "core/prompter.h"
#include "base/tr.h"
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::tools::records {

RecordsWindow::RecordsWindow(Prompter &prompter, QWidget *parent) : QWidget(parent, Qt::Window), m_prompter(prompter)
{
    static int serial = 0;
    m_connection = QStringLiteral("qvrecords-window-%1").arg(++serial);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("qvRecords"));
    setWindowTitle(QvTr::tr("测试记录"));
    auto *v = new QVBoxLayout(this);
    m_where = new QLabel(this);
    m_where->setObjectName(QStringLiteral("qvRecordsDatabase"));
    m_where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(m_where);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("qvRecordsList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QvTr::tr("会话"), QvTr::tr("开始时间"), QvTr::tr("窗口"), QvTr::tr("型号"),
                             QvTr::tr("地址"), QvTr::tr("串口"), QvTr::tr("测试台"), QvTr::tr("条数")});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    v->addWidget(m_list, 1);
    auto *h = new QHBoxLayout;
    auto *reload = new QPushButton(QvTr::tr("刷新"), this);
    reload->setObjectName(QStringLiteral("qvRecordsRefresh"));
    m_export = new QPushButton(QvTr::tr("导出CSV…"), this);
    m_export->setObjectName(QStringLiteral("qvRecordsExport"));
    m_export->setEnabled(false);
    auto *close = new QPushButton(QvTr::tr("关闭"), this);
    m_saved = new QLabel(this);
    m_saved->setObjectName(QStringLiteral("qvRecordsSaved"));
    m_saved->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_saved->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // a long path widens nothing
    h->addWidget(reload);
    h->addWidget(m_saved, 1);
    h->addWidget(m_export);
    h->addWidget(close);
    v->addLayout(h);
    connect(reload, &QPushButton::clicked, this, &RecordsWindow::refresh);
    connect(m_export, &QPushButton::clicked, this, &RecordsWindow::exportAsked);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_export->setEnabled(!m_list->selectedItems().isEmpty()); });
    resize(820, 420);
    refresh();
}

RecordsWindow::~RecordsWindow()
{
    if (QSqlDatabase::contains(m_connection))
        records::close(m_connection);
}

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

void RecordsWindow::refresh()
{
    m_list->clear();
    if (!connectDb())
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QString why;
    const QList<SessionInfo> list = sessions(db, &why);
    if (!why.isEmpty()) {
        m_prompter.message(this, Prompter::Icon::Warning, QvTr::tr("测试记录"), QvTr::tr("无法读取测试记录：%1").arg(why));
        return;
    }
    for (const SessionInfo &s : list) {
        auto *item = new QTreeWidgetItem(m_list, {QString::number(s.id),
                                                  s.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                                  s.title.isEmpty() ? s.panel : s.title, s.model,
                                                  QString::number(s.address), s.port, s.host, QString::number(s.entries)});
        item->setData(0, Qt::UserRole, s.id);
        item->setToolTip(2, s.panel);
    }
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

bool RecordsWindow::exportSelected(const QString &path)
{
    const QList<QTreeWidgetItem *> items = m_list->selectedItems();
    if (items.isEmpty() || !QSqlDatabase::contains(m_connection))
        return false;
    const qint64 id = items.first()->data(0, Qt::UserRole).toLongLong();
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QString why;
    if (exportCsv(db, id, path, &why)) {
        m_saved->setText(QvTr::tr("已导出到 %1").arg(QDir::toNativeSeparators(path)));
        return true;
    }
    m_prompter.message(this, Prompter::Icon::Critical, QvTr::tr("测试记录"),
                       QvTr::tr("导出失败：%1（%2）").arg(QDir::toNativeSeparators(path), why));
    return false;
}

void RecordsWindow::exportAsked()
{
    const QList<QTreeWidgetItem *> items = m_list->selectedItems();
    if (items.isEmpty())
        return;
    const QString suggested = QDir::home().filePath(QvTr::tr("测试记录-%1.csv").arg(items.first()->text(0)));
    const QString path = QFileDialog::getSaveFileName(this, QvTr::tr("导出测试记录"), suggested,
                                                      QvTr::tr("CSV 文件 (*.csv)"));
    if (!path.isEmpty())
        exportSelected(path);
}

RecordsWindow *showRecords(Prompter &prompter, QWidget *parent)
{
    static QPointer<RecordsWindow> window;
    if (!window)
        window = new RecordsWindow(prompter, parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace qv::tools::records
