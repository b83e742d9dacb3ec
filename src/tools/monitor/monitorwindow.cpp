#include "tools/monitor/monitorwindow.h"
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include "bus/bus.h"
#include "core/prompter.h"
#include "base/tr.h"
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QSaveFile>
#include <QStyledItemDelegate>
#include <QScrollBar>
#include <QKeyEvent>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStaticText>
#include <QCache>
#include <QTableView>
#include <QVBoxLayout>
#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <utility>

namespace qv::tools {

namespace {

QString defaultSaveFile(QWidget *parent)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString name = QvTr::tr("通讯监视-%1.txt").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    return QFileDialog::getSaveFileName(parent, QvTr::tr("保存通讯记录"), QDir(folder).filePath(name),
                                        QvTr::tr("文本文件 (*.txt);;所有文件 (*)"));
}

// Draws a cell's text on one line and nothing else: several times cheaper than the standard
// delegate, which lays each cell's text out for wrapping and eliding. The list repaints on
// every batch while the bus is busy, and most of what it shows repeats (the addresses, the
// requests of a poll, the outcomes, many replies): a text is laid out once and kept, and a
// repaint only draws the glyphs.
class PlainDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const override
    {
        const bool selected = opt.state & QStyle::State_Selected;
        QColor pen = opt.palette.color(QPalette::Text);
        if (selected) {
            p->fillRect(opt.rect, opt.palette.highlight());
            pen = opt.palette.color(QPalette::HighlightedText);
        } else if (const QVariant fg = index.data(Qt::ForegroundRole); fg.isValid()) {
            pen = fg.value<QBrush>().color();
        }
        const QStaticText &text = laidOut(index.data().toString(), opt.font);
        const QRect room = opt.rect.adjusted(4, 0, -4, 0);
        const QSizeF size = text.size();
        const int align = index.data(Qt::TextAlignmentRole).toInt();
        const qreal x = align & Qt::AlignRight ? room.right() + 1 - size.width() : room.left();
        const QPointF at(x, room.top() + (room.height() - size.height()) / 2);
        p->setPen(pen); // what the view and its style draw after a cell sets a pen of its own
        if (size.width() <= room.width()) {
            p->drawStaticText(at, text);
            return;
        }
        p->save(); // a text wider than its column is cut at the column's edge
        p->setClipRect(room, Qt::IntersectClip);
        p->drawStaticText(at, text);
        p->restore();
    }

private:
    const QStaticText &laidOut(const QString &s, const QFont &font) const
    {
        if (font != m_font) {
            m_texts.clear();
            m_font = font;
        }
        if (const QStaticText *t = m_texts.object(s))
            return *t;
        auto *t = new QStaticText(s);
        t->setTextFormat(Qt::PlainText);
        t->prepare(QTransform(), font);
        m_texts.insert(s, t);
        return *t;
    }
    mutable QCache<QString, QStaticText> m_texts{2000}; // a few screens of distinct cells
    mutable QFont m_font;
};

// A widget that times its own drawing (the list and its scroll bar): drawn too often, they would
// take the bus's time.
template <class W>
class Timed final : public W {
public:
    std::function<void(qint64 ns)> painted;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QElapsedTimer clock;
        clock.start();
        W::paintEvent(e);
        if (painted)
            painted(clock.nsecsElapsed());
    }
};

} // namespace

MonitorWindow::MonitorWindow(Bus &bus, Prompter *prompter, QWidget *parent)
    : QWidget(parent), m_bus(bus), m_prompter(prompter)
{
    chooseFile = defaultSaveFile;
    setObjectName(QStringLiteral("qvMonitorWindow"));
    setWindowTitle(title());

    auto *v = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QvTr::tr("地址")));
    m_address = new QSpinBox;
    m_address->setObjectName(QStringLiteral("qvMonitorAddress"));
    m_address->setRange(-1, 255);
    m_address->setSpecialValueText(QvTr::tr("全部"));
    m_address->setValue(-1);
    m_address->setToolTip(QvTr::tr("只显示这个地址的通讯"));
    bar->addWidget(m_address);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QvTr::tr("结果")));
    m_outcome = new QComboBox;
    m_outcome->setObjectName(QStringLiteral("qvMonitorOutcome"));
    m_outcome->addItem(QvTr::tr("全部"), ExchangeFilter::AllOutcomes);
    m_outcome->addItem(QvTr::tr("全部失败"), ExchangeFilter::Failures);
    for (int o = 0; o < OutcomeCount; ++o)
        m_outcome->addItem(outcomeName(static_cast<Outcome>(o)), o);
    bar->addWidget(m_outcome);
    bar->addStretch(1);
    m_pause = new QPushButton(QvTr::tr("暂停"));
    m_pause->setObjectName(QStringLiteral("qvMonitorPause"));
    m_pause->setCheckable(true);
    m_pause->setToolTip(QvTr::tr("暂停时列表保持不动，新的通讯只计数不记录"));
    auto *clear = new QPushButton(QvTr::tr("清除"));
    clear->setObjectName(QStringLiteral("qvMonitorClear"));
    auto *copy = new QPushButton(QvTr::tr("复制"));
    copy->setObjectName(QStringLiteral("qvMonitorCopy"));
    copy->setToolTip(QvTr::tr("复制选中的行 (Ctrl+C)"));
    auto *save = new QPushButton(QvTr::tr("保存..."));
    save->setObjectName(QStringLiteral("qvMonitorSave"));
    save->setToolTip(QvTr::tr("把显示的行保存为文本文件"));
    for (QPushButton *b : {m_pause, clear, copy, save})
        bar->addWidget(b);
    v->addLayout(bar);

    auto *table = new Timed<QTableView>;
    m_view = table;
    m_view->setObjectName(QStringLiteral("qvMonitorTable"));
    // Hex bytes, figures and short outcome names need no complex shaping: text laid out without
    // it costs a fraction.
    QFont plain = m_view->font();
    plain.setStyleStrategy(QFont::PreferNoShaping);
    m_view->setFont(plain);
    m_view->setModel(&m_filter);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setWordWrap(false);
    m_view->setTextElideMode(Qt::ElideNone);
    m_view->setItemDelegate(new PlainDelegate(m_view));
    m_view->setCornerButtonEnabled(false);
    // Fixed row heights and column widths: 10,000 rows lay out without measuring a cell.
    QHeaderView *rows = m_view->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView *cols = m_view->horizontalHeader();
    cols->setSectionResizeMode(QHeaderView::Interactive);
    cols->setStretchLastSection(true);
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int widths[ExchangeModel::ColumnCount] = {13, 5, 5, 26, 40, 20, 10, 12};
    int all = 0;
    for (int c = 0; c < ExchangeModel::ColumnCount; ++c) {
        m_view->setColumnWidth(c, widths[c] * em + 12);
        all += widths[c] * em + 12;
    }
    v->addWidget(m_view, 1);

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("qvMonitorStatus"));
    m_saved = new QLabel;
    m_saved->setObjectName(QStringLiteral("qvMonitorSaved"));
    m_saved->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_saved->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // a long path widens nothing
    auto *foot = new QHBoxLayout;
    foot->addWidget(m_status);
    foot->addWidget(m_saved, 1, Qt::AlignRight);
    v->addLayout(foot);

    connect(m_address, &QSpinBox::valueChanged, this, [this](int a) {
        m_filter.setAddress(a);
        updateStatus();
    });
    connect(m_outcome, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_filter.setOutcome(m_outcome->itemData(i).toInt());
        updateStatus();
    });
    connect(m_pause, &QPushButton::toggled, this, &MonitorWindow::setPaused);
    connect(clear, &QPushButton::clicked, this, [this] {
        m_model.clear();
        m_skipped = 0;
        updateStatus();
    });
    connect(copy, &QPushButton::clicked, this, &MonitorWindow::copySelection);
    connect(save, &QPushButton::clicked, this, &MonitorWindow::save);
    m_view->installEventFilter(this); // Ctrl+C copies the selected rows, not one cell

    // The newest row stays in view unless the operator scrolled away from the end.
    auto *scroll = new Timed<QScrollBar>;
    m_view->setVerticalScrollBar(scroll);
    connect(scroll, &QScrollBar::valueChanged, this, [this, scroll](int value) { m_follow = value >= scroll->maximum(); });
    connect(&m_model, &ExchangeModel::flushed, this, [this] {
        // Each flush redraws the list and its scroll bar: the next flush waits long enough for
        // the last flush and drawing to stay within the list's budget of the time (and comes at
        // least once a second).
        const qint64 ms = ListBudget * (m_model.lastFlushNs() + std::exchange(m_drawnNs, 0)) / 1000000;
        m_model.setBatchInterval(static_cast<int>(std::clamp<qint64>(ms, ExchangeModel::BatchMs, 1000)));
        if (m_follow)
            m_view->scrollToBottom();
        updateStatus();
    });
    table->painted = scroll->painted = [this](qint64 ns) { m_drawnNs += ns; };

    // The list takes the keyboard when the window opens (Ctrl+C copies its rows); the address
    // box would blink its cursor all the while, on a timer of its own.
    m_view->setFocus();

    updateListening();
    updateStatus();
    // Wide enough for every column, the reply time included, as far as the screen allows.
    int room = 1366;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        room = screen->availableGeometry().width() - 32;
    m_wanted = QSize(std::min(all + m_view->verticalScrollBar()->sizeHint().width() + 40, room), 380);
    resize(m_wanted);
}

MonitorWindow::~MonitorWindow() { disconnect(m_listening); }

void MonitorWindow::onExchanged(const ExchangeRecord &record)
{
    if (!m_paused) {
        m_model.add(record);
        return;
    }
    // Counted only; the count shows at most every batch interval.
    if (m_skipped++ % 64 == 0)
        updateStatus();
}

void MonitorWindow::updateListening()
{
    // Paused and out of sight, the monitor has nothing to show or count: it leaves the bus alone
    // (the bus builds no records while nobody listens).
    const bool want = !(m_paused && !isVisible());
    if (want && !m_listening)
        m_listening = connect(&m_bus, &Bus::exchanged, this, &MonitorWindow::onExchanged);
    else if (!want && m_listening) {
        disconnect(m_listening);
        m_listening = {};
    }
}

bool MonitorWindow::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_view && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->matches(QKeySequence::Copy)) {
        copySelection();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void MonitorWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    updateListening();
}

void MonitorWindow::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    updateListening();
}

void MonitorWindow::setAddressFilter(int address) { m_address->setValue(std::clamp(address, -1, 255)); }

void MonitorWindow::setOutcomeFilter(int outcome)
{
    const int i = m_outcome->findData(outcome);
    if (i >= 0)
        m_outcome->setCurrentIndex(i);
}

void MonitorWindow::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (paused)
        m_skipped = 0;
    m_pause->setChecked(paused);
    m_pause->setText(paused ? QvTr::tr("继续") : QvTr::tr("暂停"));
    updateListening();
    updateStatus();
}

void MonitorWindow::updateStatus()
{
    QString text = QvTr::tr("共 %1 条，显示 %2 条").arg(m_model.rowCount()).arg(m_filter.rowCount());
    if (m_paused)
        text += QvTr::tr("；已暂停，略过 %1 条").arg(m_skipped);
    m_status->setText(text);
}

QString MonitorWindow::shownText(bool selectedOnly) const
{
    QList<int> rows;
    if (selectedOnly) {
        for (const QModelIndex &i : m_view->selectionModel()->selectedRows())
            rows << i.row();
        std::sort(rows.begin(), rows.end());
    } else {
        rows.reserve(m_filter.rowCount());
        for (int r = 0; r < m_filter.rowCount(); ++r)
            rows << r;
    }
    QString text;
    for (int r : rows)
        text += m_model.rowText(m_filter.mapToSource(m_filter.index(r, 0)).row()) + QLatin1Char('\n');
    return text;
}

void MonitorWindow::copySelection() const
{
    const QString text = shownText(true);
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

bool MonitorWindow::saveTo(const QString &path, QString *error) const
{
    QSaveFile file(path);
    const QByteArray bytes = (ExchangeModel::headerText() + QLatin1Char('\n') + shownText(false)).toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

void MonitorWindow::save()
{
    const QString path = chooseFile ? chooseFile(this) : QString();
    if (path.isEmpty())
        return;
    QString error;
    if (saveTo(path, &error)) {
        m_saved->setText(QvTr::tr("已保存到 %1").arg(QDir::toNativeSeparators(path)));
    } else {
        const QString text = QvTr::tr("通讯记录没有保存到 %1：%2").arg(QDir::toNativeSeparators(path), error);
        if (m_prompter)
            m_prompter->error(this, QvTr::tr("保存失败"), text);
        else
            BoxPrompter().error(this, QvTr::tr("保存失败"), text);
    }
}

} // namespace qv::tools
