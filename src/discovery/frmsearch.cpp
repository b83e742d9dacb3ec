#include "discovery/frmsearch.h"
#include "core/modulelist.h"
#include "core/port.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/uiutil.h"
#include "core/windowguard.h"
#include "bus/bus.h"
#include "discovery/frmproper.h"
#include "discovery/frmsearching.h"
#include "discovery/scanner.h"
#include "core/tr.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {
QHash<const Session *, QPointer<FrmSearch>> &instances()
{
    static QHash<const Session *, QPointer<FrmSearch>> map;
    return map;
}
} // namespace

FrmSearch::FrmSearch(Context &ctx, QWidget *parent) : QWidget(parent, Qt::Dialog), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QvTr::tr("搜索"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *label1 = new QLabel(QvTr::tr("搜索联网的模块,如果要改变串口和波特率,按取消键返回测试程序窗口，进行重新设置! "
                                             "如果是多功能功率型产品注意选取下例复选框中的型号。"));
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);

    static const char *const captions[6] = {QT_TRANSLATE_NOOP("qvbench", "串  口："), QT_TRANSLATE_NOOP("qvbench", "波特率："), "", "", nullptr, QT_TRANSLATE_NOOP("qvbench", "搜索地址范围从")};
    for (int i = 0; i < 6; ++i) {
        if (!captions[i])
            continue; // the label array has no item 4
        m_label2[i] = new QLabel(QvTr::tr(captions[i]));
        m_label2[i]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        m_label2[i]->setCursor(Qt::PointingHandCursor);
        m_label2[i]->setToolTip(QvTr::tr("单击设置串口通讯参数"));
        m_label2[i]->installEventFilter(this);
    }
    m_label2[2]->setMinimumWidth(60);

    m_text2 = new QLineEdit(QStringLiteral("0"));
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text1 = new QLineEdit(QStringLiteral("250"));
    m_text1->setObjectName(QStringLiteral("Text1"));
    for (QLineEdit *e : {m_text1, m_text2}) {
        e->setMaxLength(5);
        e->setFixedWidth(70);
    }
    auto *label3 = new QLabel(QvTr::tr("到"));
    label3->setObjectName(QStringLiteral("Label3"));

    auto *label5 = new QLabel(QvTr::tr("根据产品型号进行勾选，没显示默认不勾选"));
    label5->setObjectName(QStringLiteral("Label5"));
    m_checkUP = new QCheckBox(QvTr::tr("5717*系列/19625/56355/56972/56602/1562*型5590*系列"));
    m_checkUP->setObjectName(QStringLiteral("CheckUP"));
    m_dianchi = new QCheckBox(QvTr::tr("51751/51851系列电池巡检仪"));
    m_dianchi->setObjectName(QStringLiteral("dianchi"));
    auto *label4 = new QLabel(QvTr::tr("请先选择电脑上正确的COM口，否则会报错！"));
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setStyleSheet(QStringLiteral("color: #c00000;"));

    auto *ok = new QPushButton(QvTr::tr("确定"));
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QvTr::tr("取消"));
    cancel->setObjectName(QStringLiteral("Cancel"));

    auto *range = new QHBoxLayout;
    range->addWidget(m_label2[5]);
    range->addWidget(m_text2);
    range->addWidget(label3);
    range->addWidget(m_text1);
    range->addStretch();
    auto *portRow = new QHBoxLayout;
    portRow->addWidget(m_label2[0]);
    portRow->addWidget(m_label2[2]);
    portRow->addSpacing(24);
    portRow->addWidget(m_label2[1]);
    portRow->addWidget(m_label2[3]);
    portRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *v = new QVBoxLayout(this);
    v->addWidget(label1);
    v->addLayout(range);
    v->addLayout(portRow);
    v->addWidget(label5);
    v->addWidget(m_checkUP);
    v->addWidget(m_dianchi);
    v->addWidget(label4);
    v->addLayout(buttons);
    resize(460, 300);

    connect(m_dianchi, &QCheckBox::clicked, this, &FrmSearch::onBattery);
    connect(m_checkUP, &QCheckBox::clicked, this, [this](bool on) { m_ctx.session->UPProduct = on ? 1 : 0; });
    connect(ok, &QPushButton::clicked, this, &FrmSearch::onOk);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    dialogKeys(this, [ok] { return ok; }, cancel);
    // The value labels follow the port: another port or new settings show here at once.
    connect(m_ctx.port, &Port::changed, this,
            [this] { setPortLabels(m_ctx.port->label(), Port::baudText(m_ctx.port->settingsString())); });

    // Load: the value labels and the two options from the flags (a check runs its click).
    setPortLabels(m_ctx.port->label(), Port::baudText(m_ctx.port->settingsString()));
    if (m_ctx.session->UPProduct == 1)
        m_checkUP->setChecked(true);
    if (m_ctx.session->BatteryScan == 1) {
        m_dianchi->setChecked(true);
        onBattery(true);
    }
    instances()[m_ctx.session] = this;
}

void FrmSearch::setStartAddress(const QString &text) { m_text2->setText(text); }

void FrmSearch::setPortLabels(const QString &port, const QString &baud)
{
    m_label2[2]->setText(port);
    m_label2[3]->setText(baud);
}

bool FrmSearch::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
        for (QLabel *l : m_label2)
            if (l && o == l) {
                openSerialSettings(m_ctx);
                return true;
            }
    return QWidget::eventFilter(o, e);
}

void FrmSearch::onBattery(bool checked)
{
    m_ctx.session->BatteryScan = checked ? 1 : 0;
    if (checked)
        m_text2->setText(QStringLiteral("110")); // battery monitors sit from address 110 on
}

void FrmSearch::onOk()
{
    int from = 0, to = 0;
    const QString error = checkScanRange(m_text2->text(), m_text1->text(), &from, &to);
    if (!error.isEmpty()) {
        m_ctx.prompter->warn(this, QvTr::tr("提示"), error);
        return;
    }
    Session &s = *m_ctx.session;
    s.ScanEndAddress = QString::number(to);
    s.ScanStartAddress = QString::number(from);
    Context &ctx = m_ctx;
    close();
    if (ctx.modules)
        ctx.modules->clear();
    showScanWindow(ctx);
}

FrmSearch *searchDialog(Context &ctx, bool create)
{
    FrmSearch *d = instances().value(ctx.session);
    if (!d && create)
        d = new FrmSearch(ctx);
    return d;
}

FrmSearch *showSearchDialog(Context &ctx)
{
    FrmSearch *d = searchDialog(ctx);
    if (!d->isVisible()) {
        centreOnScreen(d);
        holdDisabled(ctx.mainWindow, d);
    }
    showOver(d, ctx.mainWindow);
    return d;
}

FrmProper *openSerialSettings(Context &ctx)
{
    bool created = false;
    FrmProper *d = showSerialDialog(ctx, &created);
    if (created) {
        Context *c = &ctx;
        QObject::connect(d, &FrmProper::applied, d, [c] { showSearchDialog(*c); });
    }
    return d;
}

} // namespace qv
