/*
 * Builds and runs the search dialog, one per session, kept in a map keyed by the session pointer
 * so that searchDialog and showSearchDialog find the open one. The constructor lays out the range
 * boxes, the clickable port labels, the two product checkboxes and the fast-scan row, and loads
 * them from the session flags. It keeps the port labels and the fast-scan limit in step with
 * Port::changed. OK checks the range, writes it to the session as text, closes the dialog, clears
 * the found modules and opens the scan window, which reads the range back from the session.
 * Clicking a port label opens the serial settings dialog, whose applied() brings this dialog back.
 */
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
#include "base/tr.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qv {
namespace {
// One entry per session. The QPointer turns null once its dialog is deleted, so a stale entry
// reads as absent in searchDialog.
QHash<const Session *, QPointer<FrmSearch>> &openSearches()
{
    static QHash<const Session *, QPointer<FrmSearch>> map;
    return map;
}
} // namespace

FrmSearch::FrmSearch(Context &ctx, QWidget *parent) : QWidget(parent, Qt::Dialog), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QvTr::tr("搜索"));
    // Closing deletes the dialog, after which its entry in the session map reads as null.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *label1 = new QLabel(QvTr::tr("搜索联网的模块,如果要改变串口和波特率,按取消键返回测试程序窗口，进行重新设置! "
                                             "如果是多功能功率型产品注意选取下例复选框中的型号。"));
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);

    // Items 2 and 3 start empty and get the port and baud values from setPortLabels. The null at 4
    // leaves m_label2[4] null, which the event filter's null check also covers. Every label made
    // here, captions and values alike, opens the serial settings when clicked.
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

    // Text2 holds the first address (default 0) and Text1 the last (default 250). Both are capped
    // at five characters; the range itself is only checked by checkScanRange in onOk.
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
    v->addWidget(buildFastScan());
    v->addWidget(label4);
    v->addLayout(buttons);
    resize(460, 300);

    connect(m_dianchi, &QCheckBox::clicked, this, &FrmSearch::onBattery);
    // Writes straight to the session flag, which the scan window turns into the extended identity
    // block.
    connect(m_checkUP, &QCheckBox::clicked, this, [this](bool on) { m_ctx.session->UPProduct = on ? 1 : 0; });
    connect(ok, &QPushButton::clicked, this, &FrmSearch::onOk);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    dialogKeys(this, [ok] { return ok; }, cancel);
    // The value labels follow the port: another port or new settings show here at once.
    connect(m_ctx.port, &Port::changed, this,
            [this] { setPortLabels(m_ctx.port->label(), Port::baudText(m_ctx.port->settingsString())); });
    // Also recomputes the per-probe limit, since the wire time depends on the line's speed and
    // format.
    connect(m_ctx.port, &Port::changed, this, &FrmSearch::syncFastScan);

    // Load: the value labels and the two options from the flags (a check runs its click).
    setPortLabels(m_ctx.port->label(), Port::baudText(m_ctx.port->settingsString()));
    if (m_ctx.session->UPProduct == 1)
        m_checkUP->setChecked(true);
    // setChecked does not emit clicked, so onBattery is called by hand to set the flag again and
    // put 110 in the start box. The UP box needs no such call because its flag is already 1.
    if (m_ctx.session->BatteryScan == 1) {
        m_dianchi->setChecked(true);
        onBattery(true);
    }
    // Registered last; a second dialog for the same session would replace this entry.
    openSearches()[m_ctx.session] = this;
}

QWidget *FrmSearch::buildFastScan()
{
    // The fast scan: probes back to back, each waiting the identity read's wire time at the
    // port's speed plus a margin, instead of 0.3 s on the 100 ms tick. The choice stays for the
    // session.
    const FastScan &choice = fastScanChoice(m_ctx.session);
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    m_fast = new QCheckBox(QvTr::tr("快速搜索"), row);
    m_fast->setObjectName(QStringLiteral("qvFastScan"));
    m_fast->setToolTip(QvTr::tr("逐个地址连续询问，每个地址只等待应答在当前波特率下的传输时间加余量，"
                                      "不再每个地址等待0.3秒。线路干扰大时可设重试次数。"));
    // The controls start from the session's stored choice, so reopening the dialog shows the last
    // on/off state, margin and retries.
    m_fast->setChecked(choice.on);
    m_fastMargin = new QSpinBox(row);
    m_fastMargin->setObjectName(QStringLiteral("qvFastMargin"));
    // The margin can be 0..2000 ms and the retries 0..5, which are the FastScan limits.
    m_fastMargin->setRange(0, FastScan::kMaxMarginMs);
    m_fastMargin->setSuffix(QStringLiteral(" ms"));
    m_fastMargin->setValue(choice.marginMs);
    m_fastMargin->setToolTip(QvTr::tr("传输时间之外再等待的时间，供模块处理和转换器转发"));
    m_fastRetries = new QSpinBox(row);
    m_fastRetries->setObjectName(QStringLiteral("qvFastRetries"));
    m_fastRetries->setRange(0, FastScan::kMaxRetries);
    m_fastRetries->setSuffix(QvTr::tr(" 次"));
    m_fastRetries->setValue(choice.retries);
    m_fastLimit = new QLabel(row);
    m_fastLimit->setObjectName(QStringLiteral("qvFastLimit"));
    h->addWidget(m_fast);
    h->addWidget(new QLabel(QvTr::tr("余量"), row));
    h->addWidget(m_fastMargin);
    h->addWidget(new QLabel(QvTr::tr("重试"), row));
    h->addWidget(m_fastRetries);
    h->addWidget(m_fastLimit);
    h->addStretch();
    connect(m_fast, &QCheckBox::toggled, this, &FrmSearch::syncFastScan);
    connect(m_fastMargin, &QSpinBox::valueChanged, this, &FrmSearch::syncFastScan);
    connect(m_fastRetries, &QSpinBox::valueChanged, this, &FrmSearch::syncFastScan);
    // Runs once so that the enabled state and the limit text match the loaded choice. The choice
    // is rewritten with the values it already holds.
    syncFastScan();
    return row;
}

// Copies the three controls into the session's FastScan, a reference into the shared table, which
// the scan window reads in begin(). Margin, retries and limit label are enabled only while the
// fast scan is on. Example: at 9600,n,8,1 with a 40 ms margin the label shows 31 + 40 = 71 ms.
void FrmSearch::syncFastScan()
{
    FastScan &choice = fastScanChoice(m_ctx.session);
    choice.on = m_fast->isChecked();
    choice.marginMs = m_fastMargin->value();
    choice.retries = m_fastRetries->value();
    m_fastMargin->setEnabled(choice.on);
    m_fastRetries->setEnabled(choice.on);
    m_fastLimit->setEnabled(choice.on);
    m_fastLimit->setText(QvTr::tr("每个地址最多等待 %1 ms").arg(fastProbeLimitMs(m_ctx.port->line(), choice.marginMs)));
}

void FrmSearch::setStartAddress(const QString &text) { m_text2->setText(text); }

void FrmSearch::setPortLabels(const QString &port, const QString &baud)
{
    m_label2[2]->setText(port);
    m_label2[3]->setText(baud);
}

// A left-button release on any created Label2 item is consumed and opens the serial settings.
// Other events and objects go on to the base filter.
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

// Called both from clicked and from the constructor. Unchecking only clears the flag and leaves
// the start box as it is.
void FrmSearch::onBattery(bool checked)
{
    m_ctx.session->BatteryScan = checked ? 1 : 0;
    if (checked)
        m_text2->setText(QStringLiteral("110")); // battery monitors sit from address 110 on
}

// On a bad range the dialog stays open behind a warning. Otherwise the parsed range is stored as
// decimal text, and the context reference is taken into a local before close() so that the later
// steps do not go through the closing widget.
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
    // The found modules may be absent. When present they are emptied, so hits from an earlier scan
    // do not stay listed alongside the new one.
    if (ctx.modules)
        ctx.modules->clear();
    showScanWindow(ctx);
}

// Returns the session's live dialog; with create false the result may be null. A new dialog is not
// shown, and its constructor puts it in the map.
FrmSearch *searchDialog(Context &ctx, bool create)
{
    FrmSearch *d = openSearches().value(ctx.session);
    if (!d && create)
        d = new FrmSearch(ctx);
    return d;
}

// Centring and holding the main window disabled happen only while the dialog is not yet visible,
// so they run once per showing. showOver then brings the dialog up in either case.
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

// The applied() connection is made only on a freshly created dialog, so a dialog that was only
// raised keeps its single connection and OK shows the search dialog once. The lambda captures the
// context pointer, and using d as the context object drops the connection together with the
// dialog.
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
