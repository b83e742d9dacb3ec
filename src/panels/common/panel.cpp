#include "panels/common/panel.h"
#include "core/prompter.h"
#include "core/session.h"
#include "bus/frame.h"
#include "bus/hexlog.h"
#include "panels/common/calibration.h"
#include "panels/common/decode.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace qv::panel {

using decode::val;

// ---------------------------------------------------------------------------------------------
// Reply store

void ReplyStore::store(const QByteArray &data)
{
    if (m_bytes.size() < data.size())
        m_bytes.resize(data.size(), '\0');
    std::copy(data.begin(), data.end(), m_bytes.begin());
}

std::uint8_t ReplyStore::byte(int k) const
{
    return k >= 1 && k <= m_bytes.size() ? static_cast<std::uint8_t>(m_bytes[k - 1]) : 0;
}

QString ReplyStore::cell(int k) const
{
    return k >= 1 && k <= m_bytes.size() ? hexlog::cell(byte(k)) : QString();
}

// ---------------------------------------------------------------------------------------------
// Building the window

namespace {
const QColor kBlack(0, 0, 0);

QLabel *caption(const QString &text, QWidget *parent = nullptr)
{
    auto *l = new QLabel(text, parent);
    return l;
}
} // namespace

Panel::Panel(Context &ctx, Description description, QWidget *parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_session(*ctx.session), m_bus(*ctx.bus), m_prompter(*ctx.prompter),
      m_desc(std::move(description))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(m_desc.name);
    setWindowTitle(m_desc.caption);
    m_interval = m_desc.intervalMs;

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    connect(m_timer1, &QTimer::timeout, this, &Panel::onTimer1);
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    connect(m_timer2, &QTimer::timeout, this, &Panel::clockTick);

    build();
    connect(&m_bus, &Bus::openChanged, this, &Panel::syncPortCaption);
    load();
}

Panel::~Panel() { release(); }

void Panel::remember(QWidget *w) { m_controls.insert(w->objectName(), w); }

QWidget *Panel::control(const QString &name) const { return m_controls.value(name); }

QLineEdit *Panel::box(int index) const { return find<QLineEdit>(QStringLiteral("Text3(%1)").arg(index)); }

QPushButton *Panel::button(const QString &name) const { return find<QPushButton>(name); }

void Panel::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    scroll->setWidget(content);
    auto *v = new QVBoxLayout(content);

    if (!m_desc.ranges.isEmpty() || !m_desc.rangeNotes.isEmpty())
        v->addWidget(buildRanges());

    auto *values = new QGroupBox(content);
    auto *grid = new QGridLayout(values);
    buildValues(grid);
    v->addWidget(values);
    for (const QString &n : m_desc.notes)
        v->addWidget(caption(n, content));

    auto *row = new QHBoxLayout;
    row->addWidget(buildTimerFrame());
    row->addWidget(buildModeFrame());
    if (m_desc.linearPoints)
        row->addWidget(buildLinearFrames());
    row->addStretch(1);
    v->addLayout(row);
    v->addWidget(buildDebugFrame());
    v->addWidget(buildCommands());

    if (!m_desc.channelButtons.isEmpty()) {
        auto *order = new QGroupBox(QStringLiteral("单路校准命令"), content);
        order->setObjectName(QStringLiteral("FraOrder"));
        remember(order);
        m_modes.insert(order->objectName(), Mode::Debug);
        auto *g = new QGridLayout(order);
        int i = 0;
        for (const ChannelButton &c : m_desc.channelButtons) {
            auto *b = new QPushButton(c.caption, order);
            b->setObjectName(c.name);
            remember(b);
            const QString value = c.value;
            connect(b, &QPushButton::clicked, this, [this, value] {
                if (auto *e = find<QLineEdit>(QStringLiteral("checkoutsendtxt")))
                    e->setText(value);
            });
            g->addWidget(b, i / 12, i % 12);
            ++i;
        }
        v->addWidget(order);
    }

    m_extra = new QVBoxLayout;
    v->addLayout(m_extra);
    v->addStretch(1);

    resize(content->sizeHint().boundedTo(QSize(1200, 860)) + QSize(24, 24));
}

QWidget *Panel::buildRanges()
{
    auto *g = new QGroupBox;
    auto *h = new QHBoxLayout(g);
    for (const RangeBox &r : m_desc.ranges) {
        h->addWidget(caption(r.caption, g));
        auto *e = new QLineEdit(r.defaultText, g);
        e->setObjectName(r.name);
        e->setMaximumWidth(90);
        remember(e);
        h->addWidget(e);
    }
    if (!m_desc.rangeUnit.isEmpty())
        h->addWidget(caption(m_desc.rangeUnit, g));
    for (const QString &n : m_desc.rangeNotes)
        h->addWidget(caption(n, g));
    h->addStretch(1);
    return g;
}

void Panel::buildValues(QGridLayout *grid)
{
    std::map<int, QString> boxes;
    for (const Block &b : m_desc.blocks)
        for (const Field &f : b.fields)
            if (!boxes.count(f.box))
                boxes[f.box] = f.label;
    for (const auto &[index, label] : m_desc.extraBoxes)
        if (!boxes.count(index))
            boxes[index] = label;
    QWidget *parent = grid->parentWidget();
    int row = 0;
    if (!m_desc.firstBoxHint.isEmpty() && !boxes.count(0)) {
        auto *hint = new QLineEdit(m_desc.firstBoxHint, parent);
        hint->setObjectName(QStringLiteral("Text3(0)"));
        hint->setReadOnly(true);
        remember(hint);
        grid->addWidget(hint, row++, 0, 1, 8);
    }
    int i = 0;
    for (const auto &[index, label] : boxes) {
        auto *l = caption(label, parent);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("Text3(%1)").arg(index));
        e->setReadOnly(true);
        e->setMinimumWidth(90);
        setColor(e, kBlack);
        remember(e);
        grid->addWidget(l, row + i / 4, 2 * (i % 4));
        grid->addWidget(e, row + i / 4, 2 * (i % 4) + 1);
        ++i;
    }
}

QWidget *Panel::buildTimerFrame()
{
    auto *f = new QGroupBox(QStringLiteral("定时器"));
    f->setObjectName(QStringLiteral("Frame2"));
    remember(f);
    auto *g = new QGridLayout(f);
    auto add = [&](QWidget *w, int r, int c) {
        remember(w);
        g->addWidget(w, r, c);
    };
    auto *l19 = new QLabel(QStringLiteral("累积时间:"), f);
    l19->setObjectName(QStringLiteral("Label19"));
    add(l19, 0, 0);
    auto *l20 = new QLabel(QStringLiteral("0:00:00"), f);
    l20->setObjectName(QStringLiteral("Label20"));
    add(l20, 0, 1);
    auto *c1 = new QPushButton(QStringLiteral("重新计时"), f);
    c1->setObjectName(QStringLiteral("Command1"));
    add(c1, 1, 0);
    auto *c3 = new QPushButton(QStringLiteral("停止计时"), f);
    c3->setObjectName(QStringLiteral("Command3"));
    add(c3, 1, 1);
    auto *check = new QCheckBox(QStringLiteral("发送周期"), f);
    check->setObjectName(QStringLiteral("Check1"));
    add(check, 2, 0);
    auto *t6 = new QLineEdit(QStringLiteral("200"), f);
    t6->setObjectName(QStringLiteral("Text6"));
    t6->setMaximumWidth(70);
    add(t6, 2, 1);
    auto *l21 = new QLabel(QStringLiteral("毫秒"), f);
    l21->setObjectName(QStringLiteral("Label21"));
    add(l21, 2, 2);

    connect(c1, &QPushButton::clicked, this, [this, c1, c3] {
        hour = minu = seco = 0;
        m_timer2->start(std::max(1, m_bus.scaled(clockInterval())));
        c1->setEnabled(false);
        c3->setEnabled(true);
    });
    connect(c3, &QPushButton::clicked, this, [this, c1, c3] {
        m_timer2->stop();
        c3->setEnabled(false);
        c1->setEnabled(true);
    });
    connect(check, &QCheckBox::toggled, this, &Panel::setPeriodChecked);
    return f;
}

QWidget *Panel::buildModeFrame()
{
    auto *f = new QGroupBox(QStringLiteral("读数据与调试"));
    f->setObjectName(QStringLiteral("Frame1"));
    remember(f);
    auto *v = new QVBoxLayout(f);
    auto *o2 = new QRadioButton(m_desc.readingCaption, f);
    o2->setObjectName(QStringLiteral("Option2"));
    auto *o1 = new QRadioButton(m_desc.debugCaption, f);
    o1->setObjectName(QStringLiteral("Option1"));
    remember(o2);
    remember(o1);
    v->addWidget(o2);
    v->addWidget(o1);
    connect(o2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            applyMode(true);
    });
    connect(o1, &QRadioButton::toggled, this, [this, o1, o2](bool on) {
        if (!on)
            return;
        auto *autoData = find<QCheckBox>(QStringLiteral("CheAutodata"));
        if (autoData && autoData->isChecked()) {
            o1->setChecked(false);
            o2->setChecked(true);
            m_prompter.message(this, Prompter::Icon::Information, QStringLiteral("提示！"),
                               QStringLiteral("请先停止'自动检验数据'再进行调试！"));
            return;
        }
        applyMode(false);
    });
    return f;
}

QWidget *Panel::buildDebugFrame()
{
    auto *f = new QGroupBox(QStringLiteral("调试框"));
    f->setObjectName(QStringLiteral("Frame3"));
    remember(f);
    auto *v = new QVBoxLayout(f);

    auto *top = new QHBoxLayout;
    top->addWidget(caption(QStringLiteral("调试命令发送框:"), f));
    auto *box = new QLineEdit(m_desc.debugDefault, f);
    box->setObjectName(QStringLiteral("checkoutsendtxt"));
    box->setMaximumWidth(110);
    remember(box);
    top->addWidget(box);
    auto *single = new QPushButton(QStringLiteral("单路校正"), f);
    single->setObjectName(QStringLiteral("Comfzjz"));
    remember(single);
    m_modes.insert(single->objectName(), Mode::Debug);
    top->addWidget(single);
    connect(single, &QPushButton::clicked, this, [this] { singleChannel(); });

    if (m_desc.debugBox == DebugBox::OperationCodes) {
        for (const OpCode &op : m_desc.opCodes) {
            auto *b = new QPushButton(op.caption, f);
            b->setObjectName(op.button);
            remember(b);
            top->addWidget(b);
            const QString code = op.code;
            connect(b, &QPushButton::clicked, this, [this, code] {
                if (readingMode())
                    return;
                if (auto *e = find<QLineEdit>(QStringLiteral("checkoutsendtxt")))
                    e->setText(code);
                if (auto *c = button(QStringLiteral("Comfzjz")))
                    c->setEnabled(true);
                if (auto *c = button(QStringLiteral("ComPhaseAngle")))
                    c->setEnabled(false);
            });
        }
        auto *c40 = new QPushButton(QStringLiteral("400000"), f);
        c40->setObjectName(QStringLiteral("Com40"));
        remember(c40);
        top->addWidget(c40);
        connect(c40, &QPushButton::clicked, this, [this] {
            auto *e = find<QLineEdit>(QStringLiteral("checkoutsendtxt"));
            if (e->text().size() == 2)
                e->setText(e->text() + QStringLiteral("4000"));
            else
                m_prompter.message(this, Prompter::Icon::Information, QStringLiteral("输入提示！"),
                                   QStringLiteral("文本框中字符有错或已经输入“4000”！"));
        });
        auto *cn = new QPushButton(QStringLiteral("相位"), f);
        cn->setObjectName(QStringLiteral("ComN"));
        remember(cn);
        top->addWidget(cn);
        connect(cn, &QPushButton::clicked, this, [this] {
            if (readingMode())
                return;
            if (auto *c = button(QStringLiteral("Comfzjz")))
                c->setEnabled(false);
            if (auto *c = button(QStringLiteral("ComPhaseAngle")))
                c->setEnabled(true);
            setText4(QStringLiteral("相位校准时需注意:电压电流信号必须输入满量程值,精度需控制在0.2级以内,否则会影响相位校准精度!"
                                    "校准完成后产品测量的功率值与仪器输出的功率值误差不应超过0.3%!"));
        });
    }
    if (m_desc.phaseControls) {
        auto *pa = new QPushButton(QStringLiteral("相位调试"), f);
        pa->setObjectName(QStringLiteral("ComPhaseAngle"));
        remember(pa);
        m_modes.insert(pa->objectName(), m_desc.debugBox == DebugBox::OperationCodes ? Mode::Debug : Mode::Never);
        top->addWidget(pa);
        connect(pa, &QPushButton::clicked, this, [this] { phaseAngle(); });
        auto *manual = new QCheckBox(QStringLiteral("相位手动"), f);
        manual->setObjectName(QStringLiteral("Check_Phase"));
        remember(manual);
        top->addWidget(manual);
    }
    top->addStretch(1);
    v->addLayout(top);

    auto *mid = new QHBoxLayout;
    mid->addWidget(caption(QStringLiteral("调试返回值："), f), 0, Qt::AlignTop);
    auto *t4 = new QPlainTextEdit(f);
    t4->setObjectName(QStringLiteral("Text4"));
    t4->setReadOnly(true);
    t4->setMaximumHeight(90);
    remember(t4);
    mid->addWidget(t4);
    v->addLayout(mid);

    auto *counters = new QHBoxLayout;
    auto label = [&](const QString &name, const QString &text) {
        auto *l = new QLabel(text, f);
        l->setObjectName(name);
        remember(l);
        counters->addWidget(l);
        return l;
    };
    counters->addWidget(caption(QStringLiteral("返回字节数:"), f));
    label(QStringLiteral("Labfhzj"), QStringLiteral("0"));
    auto *c6 = new QPushButton(QStringLiteral("清除计数"), f);
    c6->setObjectName(QStringLiteral("Command6"));
    remember(c6);
    counters->addWidget(c6);
    counters->addSpacing(16);
    counters->addWidget(caption(QStringLiteral("通讯错误:"), f));
    label(QStringLiteral("LabErr"), QStringLiteral("0"));
    counters->addSpacing(16);
    if (m_desc.counter == Counter::LabTX) {
        label(QStringLiteral("Label16"), QStringLiteral("发送:"));
        label(QStringLiteral("LabTX"), QStringLiteral("0"));
    } else {
        label(QStringLiteral("Label17"), QStringLiteral("收发:"));
        label(QStringLiteral("Label16"), QStringLiteral("0"));
    }
    auto *c9 = new QPushButton(m_desc.clearCountersCaption, f);
    c9->setObjectName(QStringLiteral("Command9"));
    remember(c9);
    counters->addWidget(c9);
    auto *c2 = new QPushButton(QStringLiteral("清空显示"), f);
    c2->setObjectName(QStringLiteral("Command2"));
    remember(c2);
    counters->addWidget(c2);
    counters->addStretch(1);
    v->addLayout(counters);

    connect(c6, &QPushButton::clicked, this, [this] { setCount(QStringLiteral("Labfhzj"), 0); });
    connect(c9, &QPushButton::clicked, this, [this] {
        setCount(QStringLiteral("LabErr"), 0);
        setCount(m_desc.counter == Counter::LabTX ? QStringLiteral("LabTX") : QStringLiteral("Label16"), 0);
        if (control(QStringLiteral("Labtx1")))
            setCount(QStringLiteral("Labtx1"), 0);
    });
    connect(c2, &QPushButton::clicked, this, [this] {
        setText4({});
        m_hexLog.clear();
    });
    return f;
}

QWidget *Panel::buildCommands()
{
    auto *g = new QGroupBox(QStringLiteral("校准与设置命令"));
    m_commandGrid = new QGridLayout(g);
    for (const CalCommand &c : m_desc.commands) {
        auto *b = new QPushButton(c.caption, g);
        b->setObjectName(c.name);
        remember(b);
        m_modes.insert(c.name, c.mode);
        m_commandGrid->addWidget(b, m_commandCount / 6, m_commandCount % 6);
        ++m_commandCount;
        if (c.op.isEmpty())
            continue; // carried by the window without an action
        const QString name = c.name;
        connect(b, &QPushButton::clicked, this, [this, name] {
            for (const CalCommand &cmd : m_desc.commands)
                if (cmd.name == name) {
                    runCommand(cmd);
                    return;
                }
        });
    }
    if (!m_desc.txtPhaseDefault.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->addWidget(caption(QStringLiteral("初始相位值:"), g));
        auto *e = new QLineEdit(m_desc.txtPhaseDefault, g);
        e->setObjectName(QStringLiteral("Txt_Phase"));
        e->setMaximumWidth(60);
        remember(e);
        row->addWidget(e);
        row->addStretch(1);
        m_commandGrid->addLayout(row, 100, 0, 1, 6);
    }
    if (!m_desc.portToggle.isEmpty()) {
        auto *b = new QPushButton(QStringLiteral("关闭串口"), g);
        b->setObjectName(m_desc.portToggle);
        remember(b);
        m_modes.insert(b->objectName(), m_desc.portToggleMode);
        m_commandGrid->addWidget(b, m_commandCount / 6, m_commandCount % 6);
        ++m_commandCount;
        connect(b, &QPushButton::clicked, this, &Panel::togglePort);
    }
    return g;
}

QWidget *Panel::buildLinearFrames()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto *h = new QHBoxLayout;
    auto frame = [&](const QString &name, const QString &title, const QString &combo, const QStringList &items, int preset) {
        auto *f = new QGroupBox(title, w);
        f->setObjectName(name);
        remember(f);
        auto *l = new QVBoxLayout(f);
        auto *c = new QComboBox(f);
        c->setObjectName(combo);
        c->addItems(items);
        c->setCurrentIndex(preset);
        remember(c);
        l->addWidget(c);
        f->setEnabled(false);
        h->addWidget(f);
    };
    frame(QStringLiteral("Fravolt"), QStringLiteral("电压线性点"), QStringLiteral("ComVolt"),
          {QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("20"), QStringLiteral("0 ")}, 3);
    frame(QStringLiteral("Fraline"), QStringLiteral("电流线性点"), QStringLiteral("ComCurren"),
          {QStringLiteral("100"), QStringLiteral("70"), QStringLiteral("50"), QStringLiteral("20"), QStringLiteral("10"),
           QStringLiteral("5   "), QStringLiteral("0")},
          6);
    v->addLayout(h);
    v->addWidget(caption(QStringLiteral(" 线性测试为自动跟踪"), w));
    if (m_desc.autoCheck) {
        auto *check = new QCheckBox(QStringLiteral("执行自动检验数据"), w);
        check->setObjectName(QStringLiteral("CheAutodata"));
        remember(check);
        v->addWidget(check);
        auto *t5 = new QLineEdit(w);
        t5->setObjectName(QStringLiteral("Text5"));
        t5->setReadOnly(true);
        setColor(t5, kBlack);
        remember(t5);
        v->addWidget(t5);
        connect(check, &QCheckBox::toggled, this, [this](bool on) {
            control(QStringLiteral("Fravolt"))->setEnabled(on);
            control(QStringLiteral("Fraline"))->setEnabled(on);
        });
    }
    return w;
}

QPushButton *Panel::addAction(const QString &name, const QString &caption, Mode mode,
                              std::function<QCoro::Task<void>()> action, bool deferred)
{
    auto *b = new QPushButton(caption, m_commandGrid->parentWidget());
    b->setObjectName(name);
    remember(b);
    m_modes.insert(name, mode);
    m_commandGrid->addWidget(b, m_commandCount / 6, m_commandCount % 6);
    ++m_commandCount;
    m_actions.insert(name, action);
    if (deferred)
        m_deferredOrder.append(name);
    connect(b, &QPushButton::clicked, this, [this, name, deferred] {
        if (deferred)
            raise(name);
        else if (auto it = m_actions.constFind(name); it != m_actions.constEnd())
            (*it)();
    });
    const bool reading = readingMode();
    b->setEnabled(mode == Mode::Always || (mode == Mode::Debug && !reading) || (mode == Mode::Reading && reading));
    return b;
}

QLabel *Panel::addNote(const QString &text, const QString &name)
{
    auto *l = new QLabel(text);
    if (!name.isEmpty()) {
        l->setObjectName(name);
        remember(l);
    }
    m_extra->addWidget(l);
    return l;
}

void Panel::raise(const QString &name)
{
    if (m_deferredOrder.contains(name))
        m_pending.insert(name);
}

// ---------------------------------------------------------------------------------------------
// Load, close, modes, timers

void Panel::load()
{
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        move(a.center() - rect().center());
    }
    // The operator expects live readings at once: a port closed since the scan is opened here.
    if (!m_bus.isOpen())
        m_bus.open();
    for (const RangeBox &r : m_desc.ranges) {
        if (r.load == RangeBox::FromVoltage)
            find<QLineEdit>(r.name)->setText(QString::number(m_session.Voltage));
        else if (r.load == RangeBox::FromCurrent)
            find<QLineEdit>(r.name)->setText(QString::number(m_session.Current));
    }
    for (const QString &n : m_desc.debugOn)
        m_modes.insert(n, Mode::Debug);
    for (const QString &n : m_desc.readOn)
        m_modes.insert(n, Mode::Reading);
    for (auto it = m_modes.cbegin(); it != m_modes.cend(); ++it)
        if (QWidget *w = control(it.key()))
            w->setEnabled(it.value() == Mode::Always);
    find<QRadioButton>(QStringLiteral("Option2"))->setChecked(true);
    m_timer2->start(std::max(1, m_bus.scaled(clockInterval())));
    find<QLabel>(QStringLiteral("Label20"))->setText(QStringLiteral("0:00:00"));
    for (const QString &n : m_desc.loadOff)
        if (QWidget *w = control(n))
            w->setEnabled(false);
    syncPortCaption();
}

void Panel::applyMode(bool reading)
{
    if (reading) {
        m_timer1->start(std::max(1, m_bus.scaled(m_interval)));
        m_timer2->start(std::max(1, m_bus.scaled(clockInterval())));
    } else {
        m_timer1->stop();
        m_timer2->stop();
    }
    for (auto it = m_modes.cbegin(); it != m_modes.cend(); ++it) {
        QWidget *w = control(it.key());
        if (!w)
            continue;
        switch (it.value()) {
        case Mode::Debug: w->setEnabled(!reading); break;
        case Mode::Reading: w->setEnabled(reading); break;
        case Mode::Never: w->setEnabled(false); break;
        case Mode::Always: break;
        }
    }
    if (QWidget *w = control(QStringLiteral("CheAutodata")))
        w->setEnabled(reading);
}

bool Panel::readingMode() const
{
    auto *o2 = find<QRadioButton>(QStringLiteral("Option2"));
    return o2 && o2->isChecked();
}

void Panel::chooseReading() { find<QRadioButton>(QStringLiteral("Option2"))->setChecked(true); }
void Panel::chooseDebug() { find<QRadioButton>(QStringLiteral("Option1"))->setChecked(true); }

void Panel::holdTimers()
{
    m_timer1->stop();
    m_timer2->stop();
}

bool Panel::polling() const { return m_timer1->isActive(); }
bool Panel::clockRunning() const { return m_timer2->isActive(); }

void Panel::setPeriodChecked(bool checked)
{
    auto *t6 = find<QLineEdit>(QStringLiteral("Text6"));
    if (!checked) {
        t6->setText(QStringLiteral("100"));
        m_interval = 100;
    } else {
        // An interval of 0 would stop polling and Qt timers take no more than the 16-bit range
        // the period box is meant for: anything outside 1..65535 ms is refused.
        const double v = val(t6->text());
        const qint64 ms = decode::roundHalfEven(v);
        if (ms < 1 || ms > 65535) {
            auto *check = find<QCheckBox>(QStringLiteral("Check1"));
            const QSignalBlocker block(check);
            check->setChecked(false);
            m_prompter.message(this, Prompter::Icon::Information, QStringLiteral("提示"),
                               QStringLiteral("发送周期应为1～65535之间的毫秒数，请重新输入！"));
            return;
        }
        m_interval = int(ms);
    }
    m_timer1->setInterval(std::max(1, m_bus.scaled(m_interval)));
}

void Panel::clockTick()
{
    if (++seco >= 60) {
        seco = 0;
        if (++minu >= 60) {
            minu = 0;
            ++hour;
        }
    }
    find<QLabel>(QStringLiteral("Label20"))
        ->setText(decode::blankNumber(hour) + QLatin1Char(':') + decode::blankNumber(minu) + QLatin1Char(':')
                  + decode::blankNumber(seco));
}

void Panel::onTimer1()
{
    // A tick still waiting for its replies, or a command holding the bus, is not overlapped:
    // this tick is skipped.
    if (m_ticking || m_bus.busy())
        return;
    pollOnce();
}

void Panel::release()
{
    if (m_released)
        return;
    m_released = true;
    m_timer1->stop();
    m_timer2->stop();
    if (m_ctx.mainWindow)
        m_ctx.mainWindow->setEnabled(true);
}

void Panel::closeEvent(QCloseEvent *e)
{
    release();
    QWidget::closeEvent(e);
}

void Panel::togglePort()
{
    auto *b = button(m_desc.portToggle);
    if (b->text() == QStringLiteral("关闭串口")) {
        m_bus.close();
        b->setText(QStringLiteral("打开串口"));
    } else if (m_bus.open()) {
        b->setText(QStringLiteral("关闭串口"));
    } else {
        m_prompter.message(this, Prompter::Icon::Critical, QStringLiteral("错误提示"),
                           QStringLiteral("串口打开失败：%1").arg(m_bus.lastError()));
    }
}

void Panel::syncPortCaption()
{
    // The caption follows the port also when it fails or another window closes it.
    if (m_desc.portToggle.isEmpty())
        return;
    if (auto *b = button(m_desc.portToggle))
        b->setText(m_bus.isOpen() ? QStringLiteral("关闭串口") : QStringLiteral("打开串口"));
}

// ---------------------------------------------------------------------------------------------
// Texts, counters, colours

QString Panel::text4() const { return find<QPlainTextEdit>(QStringLiteral("Text4"))->toPlainText(); }
void Panel::setText4(const QString &text) { find<QPlainTextEdit>(QStringLiteral("Text4"))->setPlainText(text); }
void Panel::appendText4(const QString &text) { setText4(text4() + text); }

double Panel::rangeValue(const QString &name) const
{
    auto *e = find<QLineEdit>(name);
    return e ? val(e->text()) : 0;
}

qint64 Panel::count(const QString &label) const
{
    auto *l = find<QLabel>(label);
    return l ? qint64(val(l->text())) : 0;
}

void Panel::setCount(const QString &label, qint64 v)
{
    if (auto *l = find<QLabel>(label))
        l->setText(QString::number(v));
}

void Panel::bump(const QString &label, qint64 by) { setCount(label, count(label) + by); }

void Panel::setColor(QWidget *w, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

void Panel::setBoxText(int index, const QString &text, const QColor &color)
{
    if (QLineEdit *e = box(index)) {
        e->setText(text);
        setColor(e, color);
    }
}

std::optional<std::uint8_t> Panel::address(bool tell)
{
    const AddressResult a = parseAddress(m_session.modAddress);
    if (!a.address && tell)
        m_prompter.message(this, Prompter::Icon::Critical, QStringLiteral("错误提示"), a.error);
    return a.address;
}

QString Panel::showReply(const QByteArray &bytes, HexForm form, const QList<Insert> &inserts) const
{
    QString s;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const QByteArray one = bytes.mid(i, 1);
        switch (form) {
        case HexForm::Spaced: s += hexlog::spaced(one); break;
        case HexForm::LeadingBlank: s += hexlog::leadingBlank(one); break;
        case HexForm::LeadingBlankUnpadded: s += hexlog::leadingBlankUnpadded(one); break;
        case HexForm::Packed: s += hexlog::packed(one); break;
        }
        for (const Insert &ins : inserts)
            if (ins.after == i + 1 && i + 1 < bytes.size())
                s += ins.text;
    }
    return s;
}

// ---------------------------------------------------------------------------------------------
// The poll tick

QCoro::Task<void> Panel::pollOnce()
{
    if (m_ticking)
        co_return;
    m_ticking = true;
    QPointer<Panel> self(this);
    if (m_desc.clearText4EachTick)
        setText4({});
    if (auto *t5 = find<QLineEdit>(QStringLiteral("Text5")))
        t5->clear();
    const auto addr = address(false);
    for (int i = 0; i < m_desc.blocks.size(); ++i) {
        const Block b = block(i);
        if (b.pauseBeforeMs > 0) {
            co_await pause(m_bus.scaled(b.pauseBeforeMs));
            if (!self)
                co_return;
        }
        if (b.clearText4)
            setText4({});
        Reply r;
        if (addr) {
            // Requests are named values before co_await: g++ 12 destroys a temporary inside a
            // co_await expression twice.
            const Request read{.frame = frame::readHolding(*addr, b.start, b.count),
                               .discard = true,
                               .await = b.awaited(),
                               .limitMs = b.limitMs,
                               .accept = b.accept,
                               .yieldBeforeRead = true};
            r = co_await m_bus.exchange(read);
            if (!self)
                co_return; // the window was closed while the reply was awaited
        }
        if (!handleBlock(i, b, r)) {
            m_ticking = false;
            emit tickFinished();
            co_return;
        }
    }
    if (m_desc.counter == Counter::Label16)
        bump(QStringLiteral("Label16"));
    co_await afterBlocks();
    if (!self)
        co_return;
    co_await runDeferred();
    if (!self)
        co_return;
    m_ticking = false;
    emit tickFinished();
}

QCoro::Task<void> Panel::runDeferred()
{
    QPointer<Panel> self(this);
    const QStringList order = m_deferredOrder;
    for (const QString &name : order) {
        if (!m_pending.contains(name))
            continue;
        m_pending.remove(name);
        const auto action = m_actions.value(name);
        if (action)
            co_await action();
        if (!self)
            co_return;
    }
}

bool Panel::handleBlock(int index, const Block &b, const Reply &r)
{
    if (r.ok) {
        // Only a reply that passed the bus's checks reaches the store.
        m_store.store(r.bytes.mid(3, 2 * b.count));
        decodeBlock(index);
        if (m_desc.counter == Counter::LabTX)
            bump(QStringLiteral("LabTX"));
        return true;
    }
    setText4(b.errorText);
    bump(QStringLiteral("LabErr"));
    return !b.endTickOnError;
}

void Panel::decodeBlock(int index)
{
    for (const Field &f : block(index).fields)
        applyField(f);
}

void Panel::applyField(const Field &f) { setBoxText(f.box, fieldText(f), kBlack); }

QString Panel::fieldText(const Field &f) const
{
    const std::uint8_t hi = m_store.hi(f.reg), lo = m_store.lo(f.reg);
    double raw = 0;
    bool negative = false;
    switch (f.rule) {
    case Rule::Magnitude: raw = decode::magnitude(hi, lo); break;
    case Rule::Unsigned: raw = decode::unsigned16(hi, lo); break;
    case Rule::SignMagnitude:
        raw = decode::magnitude(hi, lo);
        negative = hi & 0x80;
        break;
    case Rule::TwosComplement:
        negative = hi & 0x80;
        raw = negative ? 65536 - decode::unsigned16(hi, lo) : decode::unsigned16(hi, lo);
        break;
    case Rule::Energy:
        raw = double(decode::magnitude32(hi, lo, m_store.hi(f.reg + 1), m_store.lo(f.reg + 1)));
        negative = hi & 0x80;
        break;
    }
    double v = raw * f.factor;
    for (const QString &r : f.ranges)
        v *= rangeValue(r);
    v /= f.divisor;
    QString text;
    switch (f.form) {
    case Form::Shortest: text = decode::shortest(v); break;
    case Form::Fixed4: text = decode::fixed4(v); break;
    case Form::Fixed2: text = decode::fixed2(v); break;
    case Form::Integer: text = QString::number(qint64(v)); break;
    }
    return f.sign ? (negative ? QStringLiteral("-") : QStringLiteral("+")) + text : text;
}

// ---------------------------------------------------------------------------------------------
// Commands

QCoro::Task<void> Panel::runCommand(CalCommand c)
{
    QPointer<Panel> self(this);
    if (!c.confirm.isEmpty()) {
        const int answer = m_prompter.message(this, Prompter::Icon::Warning, QStringLiteral("产品校准"), c.confirm,
                                              Prompter::Ok | Prompter::Cancel, Prompter::Ok);
        if (!self || answer != Prompter::Ok)
            co_return;
    }
    const auto addr = address();
    if (!addr)
        co_return;
    QByteArray op = c.op;
    if (c.operandAt >= 0 && c.operandAt < op.size()) {
        auto *e = find<QLineEdit>(c.operandBox);
        const double v = e ? val(e->text()) : 0;
        const qint64 n = decode::roundHalfEven(v);
        if (n < 0 || n > 255) {
            m_prompter.message(this, Prompter::Icon::Critical, QStringLiteral("错误提示"),
                               QStringLiteral("“%1”不能作为一个字节发送，请输入0～255之间的数！").arg(e ? e->text() : QString()));
            co_return;
        }
        op[c.operandAt] = static_cast<char>(n);
    }
    const QByteArray frame = frame::calibration(*addr, op);
    if (c.echo != Echo::None) {
        const int echoByte = c.echo == Echo::Address ? *addr : static_cast<std::uint8_t>(frame[2]);
        setText4(decode::blankNumber(echoByte) + c.echoText);
    }
    const Request request{.frame = frame, .discard = true, .await = c.await, .limitMs = c.limitMs, .accept = Accept::NotEmpty};
    const Reply r = co_await m_bus.exchange(request);
    if (!self)
        co_return;
    if (!r.bytes.isEmpty()) {
        // Only the bytes that came are shown (a short reply shows fewer, never invented ones).
        const QString shown = showReply(r.bytes.left(c.await), c.form, c.inserts);
        if (c.replaceText4)
            setText4(shown);
        else
            appendText4(shown);
        setCount(QStringLiteral("Labfhzj"), (c.addCount ? count(QStringLiteral("Labfhzj")) : 0) + r.size());
    }
    emit commandFinished(c.name);
}

QCoro::Task<void> Panel::singleChannel()
{
    if (m_desc.debugBox == DebugBox::OperationCodes)
        return opCodeCorrection();
    return channelCorrection();
}

QCoro::Task<void> Panel::opCodeCorrection()
{
    QPointer<Panel> self(this);
    auto *boxEdit = find<QLineEdit>(QStringLiteral("checkoutsendtxt"));
    const QString t = boxEdit->text();
    auto refuse = [this] {
        m_prompter.message(this, Prompter::Icon::Critical, QStringLiteral("错误提示"),
                           QStringLiteral("请在校验值栏内输入准确的校验值！"));
    };
    if (t.size() != 2 && t.size() != 6) {
        refuse();
        co_return;
    }
    const QString low = t.toLower();
    QString value;
    const OpCode *channel = nullptr;
    for (const OpCode &op : m_desc.opCodes)
        if (op.code.toLower() == low)
            channel = &op;
    if (channel) {
        auto *reading = box(channel->box);
        auto *rating = find<QLineEdit>(channel->range);
        value = calib::VItoverifyhex(m_prompter, this, reading ? reading->text() : QString(),
                                     rating ? rating->text() : QString());
        if (!self)
            co_return;
        if (value != QLatin1String("0"))
            value = value.left(4);
    } else {
        bool unity = false;
        for (const OpCode &op : m_desc.opCodes)
            if (low == op.code.toLower() + QLatin1String("4000"))
                unity = true;
        if (unity) {
            boxEdit->setText(low.left(2));
            value = QStringLiteral("4000");
        } else {
            const QString trimmed = t.trimmed();
            value = trimmed.mid(2, 4);
            boxEdit->setText(trimmed.left(2));
        }
    }
    if (value == QLatin1String("0"))
        co_return;
    // The channel code and the gain must be hex digits: anything else cannot be framed.
    std::uint8_t code = 0, gainHi = 0, gainLo = 0;
    if (value.size() != 4 || !decode::parseHexByte(boxEdit->text().left(2), &code)
        || !decode::parseHexByte(value.left(2), &gainHi) || !decode::parseHexByte(value.mid(2, 2), &gainLo)) {
        refuse();
        co_return;
    }
    const auto addr = address();
    if (!addr)
        co_return;
    QByteArray op;
    op.append(char(0x1A)).append(static_cast<char>(code)).append(static_cast<char>(gainHi)).append(static_cast<char>(gainLo));
    const Request request{.frame = frame::calibration(*addr, op),
                          .discard = true,
                          .await = m_desc.single.await,
                          .limitMs = m_desc.single.limitMs,
                          .accept = Accept::NotEmpty};
    const Reply r = co_await m_bus.exchange(request);
    if (!self)
        co_return;
    setCount(QStringLiteral("Labfhzj"), r.size());
    // Up to six reply bytes; a shorter reply shows the bytes that came.
    setText4(showReply(r.bytes.left(6), HexForm::LeadingBlank));
    emit commandFinished(QStringLiteral("Comfzjz"));
}

QCoro::Task<void> Panel::channelCorrection()
{
    QPointer<Panel> self(this);
    const QString t = find<QLineEdit>(QStringLiteral("checkoutsendtxt"))->text();
    const double n = val(t);
    if (n >= 25 || n < 0)
        co_return;
    const auto addr = address();
    if (!addr)
        co_return;
    QByteArray op;
    op.append(char(0x1A)).append(static_cast<char>(decode::roundHalfEven(n))).append(char(0x52)).append(char(0x53));
    const QByteArray frame = frame::calibration(*addr, op);
    setText4(decode::blankNumber(*addr) + QStringLiteral(" 1A  =>") + t);
    const Request request{
        .frame = frame, .discard = true, .await = m_desc.single.await, .limitMs = m_desc.single.limitMs, .accept = Accept::NotEmpty};
    const Reply r = co_await m_bus.exchange(request);
    if (!self)
        co_return;
    if (!r.bytes.isEmpty()) {
        setCount(QStringLiteral("Labfhzj"), (m_desc.single.addCount ? count(QStringLiteral("Labfhzj")) : 0) + r.size());
        appendText4(showReply(r.bytes.left(m_desc.single.await), m_desc.single.form));
    }
    emit commandFinished(QStringLiteral("Comfzjz"));
}

QCoro::Task<void> Panel::phaseAngle()
{
    if (m_desc.debugBox != DebugBox::OperationCodes)
        co_return;
    QByteArray codes;
    auto *manual = find<QCheckBox>(QStringLiteral("Check_Phase"));
    if (manual && manual->isChecked()) {
        const QString t = find<QLineEdit>(QStringLiteral("checkoutsendtxt"))->text().trimmed();
        for (int i = 0; i < 3; ++i) {
            std::uint8_t b = 0;
            if (!decode::parseHexByte(t.mid(2 * i, 2), &b)) {
                m_prompter.message(this, Prompter::Icon::Critical, QStringLiteral("错误提示"),
                                   QStringLiteral("请在校验值栏内输入准确的校验值！"));
                co_return;
            }
            codes.append(static_cast<char>(b));
        }
    } else {
        if (m_desc.powerFactorBoxes.size() != 3) {
            m_prompter.message(this, Prompter::Icon::Information, QStringLiteral("提示"),
                               QStringLiteral("本窗口不显示功率因数，请勾选“相位手动”并在调试命令发送框中输入三相相位码！"));
            co_return;
        }
        static const char *phases[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            const QString text = box(m_desc.powerFactorBoxes[i]) ? box(m_desc.powerFactorBoxes[i])->text() : QString();
            const auto code = calib::phaseCode(val(text));
            // Phase A travels as its code plus one, so its even code must stay below 255.
            if (!code || (i == 0 && *code + 1 > 255)) {
                m_prompter.message(this, Prompter::Icon::Critical, QStringLiteral("错误提示"),
                                   calib::phaseCodeRefusal(QLatin1String(phases[i]), text));
                co_return;
            }
            codes.append(static_cast<char>(i == 0 ? *code + 1 : *code));
        }
    }
    CalCommand c;
    c.name = QStringLiteral("ComPhaseAngle");
    c.op = QByteArray(1, char(0x2A)) + codes;
    c.await = 6;
    c.limitMs = 500;
    c.replaceText4 = true;
    co_await runCommand(c);
}

// ---------------------------------------------------------------------------------------------

QList<ControlState> controlStates(const QWidget *root)
{
    QList<ControlState> out;
    const auto hex = [](const QColor &c) { return c.name(QColor::HexRgb); };
    for (QWidget *w : root->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        ControlState s;
        s.name = name;
        s.enabled = w->isEnabled();
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            s.text = e->text();
            s.color = hex(e->palette().color(QPalette::Text));
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
            s.text = p->toPlainText();
            s.color = hex(p->palette().color(QPalette::Text));
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            s.text = c->currentText();
            s.color = hex(c->palette().color(QPalette::Text));
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            s.text = b->text();
            s.color = hex(b->palette().color(qobject_cast<QPushButton *>(w) ? QPalette::ButtonText : QPalette::WindowText));
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            s.text = g->title();
            s.color = hex(g->palette().color(QPalette::WindowText));
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            s.text = l->text();
            s.color = hex(l->palette().color(QPalette::WindowText));
        } else {
            continue;
        }
        out.append(s);
    }
    return out;
}

} // namespace qv::panel
