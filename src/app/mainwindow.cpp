#include "app/mainwindow.h"
#include "app/about.h"
#include "app/languagemenu.h"
#include "app/testaction.h"
#include "core/modulelist.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/uiutil.h"
#include "discovery/frmconfig.h"
#include "discovery/frmsearch.h"
#include "options/frmoptions.h"
#include "base/tr.h"
#include "tools/monitor/monitor.h"
#include "tools/records/recordswindow.h"
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

MainWindow::MainWindow(Context &ctx, QWidget *parent) : QMainWindow(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmComm"));
    setWindowTitle(caption());

    // The module list: seven columns, four filled by the scan.
    m_lv = new QTreeWidget;
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setRootIsDecorated(false);
    m_lv->setUniformRowHeights(true);
    m_lv->setAllColumnsShowFocus(true);
    m_lv->setSelectionMode(QAbstractItemView::SingleSelection);
    static const char *const keys[7] = {"Address", "Model", "HighLimit", "LowLimit", "Format", "Alarm", "Remark"};
    static const char *const headers[7] = {QT_TRANSLATE_NOOP("qvbench", "地址"), QT_TRANSLATE_NOOP("qvbench", "模块型号"), QT_TRANSLATE_NOOP("qvbench", "电压量程"), QT_TRANSLATE_NOOP("qvbench", "电流量程"), QT_TRANSLATE_NOOP("qvbench", "版本"), "Alarm", "Remark"};
    auto *head = new QTreeWidgetItem;
    for (int i = 0; i < 7; ++i) {
        head->setText(i, QvTr::tr(headers[i]));
        head->setData(i, Qt::UserRole, QString::fromLatin1(keys[i])); // the column's key
    }
    m_lv->setColumnCount(7);
    m_lv->setHeaderItem(head);
    // The last column takes what the fractions leave, so the header always spans the list;
    // the fractions are worked out again whenever the list's width changes (the window, a
    // docked tool beside it, a scroll bar coming or going).
    m_lv->header()->setStretchLastSection(true);
    m_lv->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_lv->viewport()->installEventFilter(this);
    connect(m_lv, &QTreeWidget::itemClicked, this, &MainWindow::onRowClicked);
    connect(m_lv, &QTreeWidget::itemSelectionChanged, this, &MainWindow::onSelectionChanged);
    setCentralWidget(m_lv);
    // The list shows the found modules; the row shown selected follows SelectedIndex.
    if (m_ctx.modules) {
        connect(m_ctx.modules, &ModuleList::added, this, &MainWindow::onModuleAdded);
        connect(m_ctx.modules, &ModuleList::cleared, this, &MainWindow::onModulesCleared);
        connect(m_ctx.modules, &ModuleList::changed, this, &MainWindow::onModuleChanged);
        connect(m_ctx.modules, &ModuleList::summaryChanged, this, [this](const QString &t) { statusBar()->showMessage(t); });
        for (int i = 0; i < m_ctx.modules->count(); ++i)
            onModuleAdded(i);
    }
    connect(m_ctx.session, &Session::selectedIndexChanged, this, &MainWindow::selectRow);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    // Toolbar: a picture button with its caption label under it, per command.
    auto *bar = new QToolBar(QvTr::tr("工具栏"));
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setMovable(false);
    bar->setIconSize(QSize(32, 32));
    addToolBar(Qt::TopToolBarArea, bar);
    struct Tool {
        int command, label;
        const char *caption;
        QStyle::StandardPixmap icon;
        void (MainWindow::*action)();
    };
    static const Tool tools[] = {
        {1, 1, QT_TRANSLATE_NOOP("qvbench", "搜索"), QStyle::SP_FileDialogContentsView, &MainWindow::search},
        {2, 2, QT_TRANSLATE_NOOP("qvbench", "通讯参数"), QStyle::SP_ComputerIcon, &MainWindow::serialSettings},
        {3, 3, QT_TRANSLATE_NOOP("qvbench", "配置通讯"), QStyle::SP_DriveNetIcon, &MainWindow::configure},
        {4, 4, QT_TRANSLATE_NOOP("qvbench", "测试"), QStyle::SP_MediaPlay, &MainWindow::test},
        {5, 6, QT_TRANSLATE_NOOP("qvbench", "参数设置"), QStyle::SP_FileDialogDetailedView, &MainWindow::options},
        {6, 0, QT_TRANSLATE_NOOP("qvbench", "退出"), QStyle::SP_DialogCloseButton, nullptr},
    };
    for (const Tool &t : tools) {
        auto *cell = new QWidget;
        auto *v = new QVBoxLayout(cell);
        v->setContentsMargins(6, 2, 6, 2);
        v->setSpacing(1);
        auto *b = new QToolButton;
        b->setObjectName(QStringLiteral("Command%1").arg(t.command));
        b->setIcon(style()->standardIcon(t.icon));
        b->setIconSize(QSize(32, 32));
        b->setAutoRaise(true);
        b->setToolTip(QvTr::tr(t.caption));
        auto *l = new QLabel(QvTr::tr(t.caption));
        if (t.label)
            l->setObjectName(QStringLiteral("Label%1").arg(t.label));
        l->setAlignment(Qt::AlignCenter);
        v->addWidget(b, 0, Qt::AlignHCenter);
        v->addWidget(l);
        bar->addWidget(cell);
        if (t.action)
            connect(b, &QToolButton::clicked, this, t.action);
        else
            connect(b, &QToolButton::clicked, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

    // Menus.
    QMenu *file = menuBar()->addMenu(QvTr::tr("文件(&F)"));
    file->setObjectName(QStringLiteral("File"));
    QAction *exit = file->addAction(QvTr::tr("退出(&x)"));
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q)); // the desktop's quit (Windows has none of its own)
    connect(exit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    QMenu *conf = menuBar()->addMenu(QvTr::tr("配置操作(&C)"));
    conf->setObjectName(QStringLiteral("Configueation"));
    auto add = [this](QMenu *m, const char *name, const char *text, void (MainWindow::*slot)(),
                      const QKeySequence &key = {}) {
        QAction *a = m->addAction(QvTr::tr(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
    };
    // Shortcuts where the desktop has them: quit, find, help.
    add(conf, "ComPort", QT_TRANSLATE_NOOP("qvbench", "串口通讯设置(&C)"), &MainWindow::serialSettings);
    add(conf, "Address", QT_TRANSLATE_NOOP("qvbench", "地址设置(&A)"), &MainWindow::menuAddress);
    add(conf, "Search", QT_TRANSLATE_NOOP("qvbench", "搜索(&S)"), &MainWindow::menuSearch, QKeySequence::Find);
    add(conf, "Diagnostic", QT_TRANSLATE_NOOP("qvbench", "测试(&D)"), &MainWindow::menuDiagnostic);
    // The operator's tools beyond the module windows (traffic monitor, test records).
    m_tools = menuBar()->addMenu(QvTr::tr("工具(&T)"));
    m_tools->setObjectName(QStringLiteral("Tools"));
    tools::addMonitorEntry(*this, *m_tools, m_ctx);
    QAction *records = m_tools->addAction(QvTr::tr("测试记录(&R)…"));
    records->setObjectName(QStringLiteral("qvRecordsAction"));
    connect(records, &QAction::triggered, this, [this] { tools::records::showRecords(*m_ctx.prompter, this); });
    addLanguageMenu(*this, m_ctx);
    QMenu *help = menuBar()->addMenu(QvTr::tr("帮助(&H)"));
    help->setObjectName(QStringLiteral("Help"));
    add(help, "content", QT_TRANSLATE_NOOP("qvbench", "使用说明(C)"), &MainWindow::usage, QKeySequence::HelpContents);
    add(help, "About", QT_TRANSLATE_NOOP("qvbench", "联系我们(&A)"), &MainWindow::about);

    resize(760, 480);
    centreOnScreen(this);
    layoutColumns();
}

void MainWindow::startUp()
{
    show();
    showSearchDialog(m_ctx); // holds this window disabled until it closes
}

void MainWindow::layoutColumns()
{
    // Address takes 3/22 of the width, every other column 1/7.
    const int w = m_lv->viewport()->width();
    m_lv->setColumnWidth(0, w * 3 / 22);
    for (int i = 1; i < 7; ++i)
        m_lv->setColumnWidth(i, w / 7);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_lv->viewport() && e->type() == QEvent::Resize)
        layoutColumns();
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    // The main window lives for the whole run: closing it ends the program.
    QMainWindow::closeEvent(e);
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void MainWindow::onModuleAdded(int index)
{
    const FoundModule &m = m_ctx.modules->at(index);
    auto *item = new QTreeWidgetItem(m_lv, m.row);
    item->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
}

void MainWindow::onModuleChanged(int index)
{
    // A module took another address or other ranges: its row says so.
    QTreeWidgetItem *item = m_lv->topLevelItem(index);
    if (!item)
        return;
    const QStringList &row = m_ctx.modules->at(index).row;
    for (int c = 0; c < row.size(); ++c)
        item->setText(c, row[c]);
}

void MainWindow::onModulesCleared()
{
    m_lv->clear();
    m_ctx.session->SelectedIndex = 0; // the rows it named are gone
}

void MainWindow::select(int row)
{
    Session &s = *m_ctx.session;
    s.SelectedIndex = row + 1;
    // The address and model come from the found module itself, not from the row's texts.
    if (m_ctx.modules && row < m_ctx.modules->count()) {
        const FoundModule &m = m_ctx.modules->at(row);
        s.modAddress = QString::number(m.address);
        s.CurrentModel = m.model;
    }
}

void MainWindow::onRowClicked(QTreeWidgetItem *item)
{
    const int row = static_cast<int>(m_lv->indexOfTopLevelItem(item));
    if (row >= 0)
        select(row);
}

void MainWindow::onSelectionChanged()
{
    // A row chosen with the keyboard selects the module as a click does.
    const QList<QTreeWidgetItem *> items = m_lv->selectedItems();
    if (items.size() == 1)
        onRowClicked(items.first());
}

void MainWindow::selectRow(int index)
{
    // Only the view follows here: the globals stay as they are.
    const QSignalBlocker block(m_lv);
    QTreeWidgetItem *item = index > 0 ? m_lv->topLevelItem(index - 1) : nullptr;
    if (item) {
        if (!item->isSelected() || m_lv->selectedItems().size() != 1)
            m_lv->setCurrentItem(item);
    } else if (!m_lv->selectedItems().isEmpty() || m_lv->currentItem()) {
        m_lv->clearSelection();
        m_lv->setCurrentItem(nullptr);
    }
}

void MainWindow::search()
{
    showSearchDialog(m_ctx);
    m_ctx.session->SelectedIndex = 0;
}

void MainWindow::menuSearch() { showSearchDialog(m_ctx); }

void MainWindow::serialSettings() { openSerialSettings(m_ctx); }

void MainWindow::configure()
{
    if (m_ctx.session->SelectedIndex == 0)
        return;
    showConfigDialog(m_ctx); // holds this window disabled while it is open
    m_ctx.session->SelectedIndex = 0;
}

void MainWindow::menuAddress()
{
    // With a module selected: the address dialog for it (the selection stays); without one:
    // the dialog's broadcast command.
    showConfigDialog(m_ctx);
}

void MainWindow::test() { runTestAction(m_ctx); }

void MainWindow::menuDiagnostic()
{
    if (m_ctx.session->SelectedIndex == 0)
        return;
    runTestAction(m_ctx, true); // the panel it opens holds this window disabled
}

void MainWindow::options()
{
    Session &s = *m_ctx.session;
    if (s.SelectedIndex == 0) {
        m_ctx.prompter->info(this, QvTr::tr("提示"), QvTr::tr("请先选中需要设定的传感器！"));
        return;
    }
    showOptionsDialog(m_ctx);
    s.SelectedIndex = 0;
}

void MainWindow::usage() { showUsageWindow(); }

void MainWindow::about() { showAboutWindow(); }

} // namespace qv
