#include "discovery/frmsearching.h"
#include "core/port.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/uiutil.h"
#include "bus/bus.h"
#include "discovery/frmsearch.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

FrmSearching::FrmSearching(Context &ctx, QWidget *parent) : QWidget(parent, Qt::Dialog), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmSearching"));
    setWindowTitle(QStringLiteral("搜索模块...."));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *label2 = new QLabel(QStringLiteral("扫描地址："));
    label2->setObjectName(QStringLiteral("Label2"));
    m_label3 = new QLabel;
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setMinimumWidth(50);
    m_label1 = new QLabel;
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label4 = new QLabel(QStringLiteral("已搜索到模块，可停止搜索"));
    m_label4->setObjectName(QStringLiteral("Label4"));
    m_label4->setStyleSheet(QStringLiteral("color: #0050c0;"));
    m_label4->setVisible(false);
    auto *stop = new QPushButton(QStringLiteral("停止"));
    stop->setObjectName(QStringLiteral("Command1"));

    auto *addr = new QHBoxLayout;
    addr->addWidget(label2);
    addr->addWidget(m_label3);
    addr->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_label4);
    bottom->addStretch();
    bottom->addWidget(stop);
    auto *v = new QVBoxLayout(this);
    v->addLayout(addr);
    v->addWidget(m_label1);
    v->addStretch();
    v->addLayout(bottom);
    resize(340, 200);

    // Port and baud rate as the operator chose them; the line breaks of the caption are kept
    // as blank lines.
    m_label1->setText(QStringLiteral("\n        串  口： %1\n\n        波特率：%2")
                          .arg(ctx.port->label(), Port::baudText(ctx.port->settingsString())));

    connect(stop, &QPushButton::clicked, this, &FrmSearching::onStop);
}

FrmSearching::~FrmSearching() { enableMain(); }

void FrmSearching::begin()
{
    if (m_ctx.mainWindow)
        m_ctx.mainWindow->setEnabled(false);
    Session &s = *m_ctx.session;
    int from = 0, to = 0;
    const QString rangeError = checkScanRange(s.ScanStartAddress, s.ScanEndAddress, &from, &to);
    if (!rangeError.isEmpty()) {
        onFailed(rangeError);
        return;
    }
    if (!m_ctx.bus->open()) {
        onFailed(m_ctx.bus->lastError());
        return;
    }
    ScanOptions o;
    o.from = from;
    o.to = to;
    o.battery = s.BatteryScan == 1;
    o.extended = s.UPProduct == 1;
    m_scanner = new Scanner(*m_ctx.bus, o, this);
    connect(m_scanner, &Scanner::addressChanged, m_label3, [this](int a) { m_label3->setText(QString::number(a)); });
    connect(m_scanner, &Scanner::found, this, &FrmSearching::onFound);
    connect(m_scanner, &Scanner::finished, this, &FrmSearching::onFinished);
    connect(m_scanner, &Scanner::failed, this, &FrmSearching::onFailed);
    m_label3->setText(QString::number(from));
    m_scanner->start();
}

void FrmSearching::onFound(const ScanHit &hit)
{
    if (QTreeWidget *lv = moduleList(m_ctx)) {
        auto *item = new QTreeWidgetItem(lv, hit.row);
        item->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_ctx.session->Voltage = hit.voltage;
    m_ctx.session->Current = hit.current;
    m_label4->setVisible(true);
}

void FrmSearching::onFinished(bool foundAny)
{
    Context &ctx = m_ctx;
    close();
    if (!foundAny)
        ctx.prompter->warn(ctx.mainWindow, QStringLiteral("搜索模块失败!"), QStringLiteral("没有找到模块,请查明原因!"));
}

void FrmSearching::onFailed(const QString &message)
{
    Context &ctx = m_ctx;
    if (m_scanner)
        m_scanner->stop();
    close();
    ctx.prompter->warn(ctx.mainWindow, QStringLiteral("错误提示"), message);
}

void FrmSearching::onStop()
{
    Context &ctx = m_ctx;
    const bool foundAny = m_scanner && m_scanner->foundAny();
    if (m_scanner)
        m_scanner->stop();
    close();
    if (!foundAny)
        ctx.prompter->warn(ctx.mainWindow, QStringLiteral("停止搜索!"), QStringLiteral("没有搜索到模块!"));
}

void FrmSearching::closeEvent(QCloseEvent *e)
{
    if (m_scanner)
        m_scanner->stop();
    enableMain();
    QWidget::closeEvent(e);
}

void FrmSearching::enableMain()
{
    if (m_ctx.mainWindow)
        m_ctx.mainWindow->setEnabled(true);
}

FrmSearching *showScanWindow(Context &ctx)
{
    auto *w = new FrmSearching(ctx);
    centreOnScreen(w);
    showOver(w, ctx.mainWindow);
    w->begin();
    return w;
}

} // namespace qv
