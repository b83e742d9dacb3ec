/*
 * Runs the scan window. begin() checks the session's range, opens the bus, turns the session flags
 * and the fast-scan choice into ScanOptions, and starts a Scanner owned by the window. The
 * scanner's signals drive the address label, the progress bar and the progress text. Each hit goes
 * into the found modules and into the session's Voltage and Current. Completion, failure, Stop,
 * Esc and the window frame all pass through conclude(), which runs once, stops the scanner and
 * writes the summary to both the window and the found modules. The destructor clears the scanning
 * flag again.
 */
#include "discovery/frmsearching.h"
#include "core/modulelist.h"
#include "core/port.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/uiutil.h"
#include "core/windowguard.h"
#include "bus/bus.h"
#include "base/tr.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {
QString progressText(int done, int total, int found)
{
    return QvTr::tr("已扫描 %1/%2 个地址，找到 %3 个模块").arg(done).arg(total).arg(found);
}
} // namespace

// total counts both ends, so 0 to 250 gives 251. why appears only in the Failed text.
QString FrmSearching::summaryText(End end, int from, int to, int done, int found, const QString &why)
{
    const int total = to - from + 1;
    switch (end) {
    case End::Complete:
        return QvTr::tr("搜索结束：地址%1～%2共%3个，找到%4个模块").arg(from).arg(to).arg(total).arg(found);
    case End::Stopped:
        return QvTr::tr("搜索已停止：地址%1～%2共%3个，已扫描%4个，找到%5个模块")
            .arg(from).arg(to).arg(total).arg(done).arg(found);
    case End::Failed:
        return QvTr::tr("搜索中断(%1)：地址%2～%3共%4个，已扫描%5个，找到%6个模块")
            .arg(why).arg(from).arg(to).arg(total).arg(done).arg(found);
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

FrmSearching::FrmSearching(Context &ctx, QWidget *parent) : QWidget(parent, Qt::Dialog), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmSearching"));
    setWindowTitle(QvTr::tr("搜索模块...."));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *label2 = new QLabel(QvTr::tr("扫描地址："));
    label2->setObjectName(QStringLiteral("Label2"));
    m_label3 = new QLabel;
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setMinimumWidth(50);
    m_label1 = new QLabel;
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label4 = new QLabel(QvTr::tr("已搜索到模块，可停止搜索"));
    m_label4->setObjectName(QStringLiteral("Label4"));
    m_label4->setStyleSheet(QStringLiteral("color: #0050c0;"));
    m_label4->setVisible(false);
    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    // Stays 0..1 until begin() knows the total. The format then shows, for example, 17/251.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    m_bar->setFormat(QStringLiteral("%v/%m"));
    m_progress = new QLabel;
    m_progress->setObjectName(QStringLiteral("LabProgress"));
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("LabSummary"));
    m_summary->setWordWrap(true);
    m_summary->setVisible(false);
    auto *stop = new QPushButton(QvTr::tr("停止"));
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
    v->addWidget(m_bar);
    v->addWidget(m_progress);
    v->addWidget(m_summary);
    v->addStretch();
    v->addLayout(bottom);
    resize(360, 240);

    // Port and baud rate as the operator chose them; the line breaks of the caption are kept
    // as blank lines.
    m_label1->setText(QvTr::tr("\n        串  口： %1\n\n        波特率：%2")
                          .arg(ctx.port->label(), Port::baudText(ctx.port->settingsString())));

    connect(stop, &QPushButton::clicked, this, &FrmSearching::onStop);
    dialogKeys(this, nullptr, stop); // Esc stops like the button
}

// Clears the scanning flag however the window goes away, even when begin() never set it.
FrmSearching::~FrmSearching()
{
    if (m_ctx.modules)
        m_ctx.modules->setScanning(false);
}

// Failures before the scanner exists go to onFailed with m_scanner null, so conclude writes the
// could-not-start text rather than a range summary.
void FrmSearching::begin()
{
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
    // The fast scan runs only when the session chose it. Otherwise fastLimitMs stays 0 and the
    // scanner polls on its timer with the 300 ms default limit.
    if (const FastScan &fast = fastScanChoice(&s); fast.on) {
        o.fastLimitMs = fastProbeLimitMs(m_ctx.port->line(), fast.marginMs);
        o.retries = fast.retries;
    }
    // Parented to the window, so it is deleted with it; its coroutines check a QPointer to
    // themselves after every await and emit.
    m_scanner = new Scanner(*m_ctx.bus, o, this);
    connect(m_scanner, &Scanner::addressChanged, m_label3, [this](int a) { m_label3->setText(QString::number(a)); });
    connect(m_scanner, &Scanner::found, this, &FrmSearching::onFound);
    connect(m_scanner, &Scanner::progress, this, &FrmSearching::onProgress);
    connect(m_scanner, &Scanner::finished, this, &FrmSearching::onFinished);
    connect(m_scanner, &Scanner::failed, this, &FrmSearching::onFailed);
    m_label3->setText(QString::number(from));
    // The bar range and the 0-of-total text are set before the first probe reports.
    m_bar->setRange(0, m_scanner->total());
    onProgress(0, m_scanner->total());
    // Marked as scanning before start(), because start() already runs the first probe's opening
    // steps and signals.
    if (m_ctx.modules)
        m_ctx.modules->setScanning(true);
    m_scanner->start();
}

// The session's Voltage and Current take each hit's values, so after the scan they hold those of
// the last module found.
void FrmSearching::onFound(const ScanHit &hit)
{
    if (m_ctx.modules)
        m_ctx.modules->add(hit);
    m_ctx.session->Voltage = hit.voltage;
    m_ctx.session->Current = hit.current;
    m_label4->setVisible(true);
    if (m_scanner)
        m_progress->setText(progressText(m_scanner->done(), m_scanner->total(), m_scanner->foundCount()));
}

void FrmSearching::onProgress(int done, int total)
{
    m_bar->setValue(done);
    m_progress->setText(progressText(done, total, m_scanner ? m_scanner->foundCount() : 0));
}

// m_concluded keeps the first ending. onFinished, onFailed and onStop each call close(), whose
// closeEvent calls conclude again as Stopped, and that second call returns at once.
void FrmSearching::conclude(End end, const QString &why)
{
    if (m_concluded)
        return;
    m_concluded = true;
    if (m_scanner)
        m_scanner->stop();
    QString text;
    if (m_scanner) {
        const ScanOptions &o = m_scanner->options();
        text = summaryText(end, o.from, o.to, m_scanner->done(), m_scanner->foundCount(), why);
    } else {
        text = QvTr::tr("搜索未能开始：%1").arg(why);
    }
    m_summary->setText(text);
    m_summary->setVisible(true);
    if (m_ctx.modules) {
        m_ctx.modules->setSummary(text);
        m_ctx.modules->setScanning(false);
    }
}

// The context is taken into a local before close(), because the window deletes itself on close.
// The warning is shown over the main window.
void FrmSearching::onFinished(bool foundAny)
{
    Context &ctx = m_ctx;
    conclude(End::Complete);
    close();
    if (!foundAny)
        ctx.prompter->warn(ctx.mainWindow, QvTr::tr("搜索模块失败!"), QvTr::tr("没有找到模块,请查明原因!"));
}

void FrmSearching::onFailed(const QString &message)
{
    Context &ctx = m_ctx;
    conclude(End::Failed, message);
    close();
    ctx.prompter->warn(ctx.mainWindow, QvTr::tr("错误提示"), message);
}

// foundAny is read before conclude() stops the scanner.
void FrmSearching::onStop()
{
    Context &ctx = m_ctx;
    const bool foundAny = m_scanner && m_scanner->foundAny();
    conclude(End::Stopped);
    close();
    if (!foundAny)
        ctx.prompter->warn(ctx.mainWindow, QvTr::tr("停止搜索!"), QvTr::tr("没有搜索到模块!"));
}

void FrmSearching::closeEvent(QCloseEvent *e)
{
    conclude(End::Stopped); // closed by the window frame: as good as stopped
    QWidget::closeEvent(e);
}

// begin() runs only after the window is shown, so a range or port failure still appears briefly
// and then closes the window through onFailed.
FrmSearching *showScanWindow(Context &ctx)
{
    auto *w = new FrmSearching(ctx);
    centreOnScreen(w);
    holdDisabled(ctx.mainWindow, w);
    showOver(w, ctx.mainWindow);
    w->begin();
    return w;
}

} // namespace qv
