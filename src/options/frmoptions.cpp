/*
 * A dialog that reads and writes the settings of one module over the session's bus. The
 * constructor builds the widgets, fills the range and model boxes from the session and the module
 * list, registers itself as the session's open dialog, and then starts load(), which reads the
 * module's current values. Each of the nine buttons starts a coroutine through start() and run().
 * The busy flag keeps one exchange at a time and disables the buttons while it runs. Each command
 * checks its boxes, resolves the address fixed at opening, sends one frame through exchange(), and
 * reports. Every coroutine checks a QPointer after each await, because the dialog deletes itself
 * on close and can go away mid-exchange.
 */
#include "options/frmoptions.h"
#include "core/modulelist.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/uiutil.h"
#include "bus/frame.h"
#include "base/tr.h"
#include <QButtonGroup>
#include <QHash>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace qv {

namespace {

// These are functions rather than constants, so each call runs QvTr::tr again and gets the
// translation in force at that moment.
QString kTip() { return QvTr::tr("提示"); }
QString kDone() { return QvTr::tr("成功!"); }
QString kFailed() { return QvTr::tr("失败!"); }
QString kConfigured() { return QvTr::tr("模块配置成功!"); }
QString kNotConfigured() { return QvTr::tr("模块配置失败!"); }
QString kConfirmModel() { return QvTr::tr("请勿随意更改模块名,否则有可能会导致在本软件上无法正常测试！按确定执行修改否则按取消"); }
QString kModelLength() { return QvTr::tr("长度错误，6个字符长度!"); }
QString kModelChars() { return QvTr::tr("型号中含有无效字符，型号只能由英文字母、数字等字符组成!"); }
QString kModelLowerCase() { return QvTr::tr("型号中含有小写字母，型号中的字母一定要大写！按确定仍按原样写入，否则按取消"); }
QString kRangeBound() { return QvTr::tr("数据超范围，应小于65536!"); }
// The zero-suppression value is in hundredths of a percent of full scale: 50 is the 0.5% the
// frame promises, and the module is never asked to mask more.
constexpr int kZeroSuppressMax = 50;
QString kZeroBound() { return QvTr::tr("请输入小于51的值(最大屏蔽零点值为0.5%)!"); }
QString kTimeBound() { return QvTr::tr("数据超范围，时间应小于36000"); }
QString kCountBound() { return QvTr::tr("数据超范围，时间应小于48"); }
QString kTimeDone() { return QvTr::tr("模块配置成功!时间写入10代表1秒"); }
QString kCountDone() { return QvTr::tr("主动上传参数个数配置成功!"); }
QString kNotANumber() { return QvTr::tr("数据格式错误，请输入不小于0的整数!"); }
QString kChooseMode() { return QvTr::tr("请先选择测量方式(三相四线或三相三线)!"); }

QString kPortTitle() { return QvTr::tr("错误提示"); }

// The open dialog of each session (one at a time).
QHash<const Session *, QPointer<FrmOptions>> &openDialogs()
{
    // Keyed by session; the QPointer turns null once the dialog is deleted, so a stale entry reads
    // as no dialog.
    static QHash<const Session *, QPointer<FrmOptions>> map;
    return map;
}

// A caption's index is the response code the module stores: Option1(i) has button id i. The
// extended captions replace the first six, and the seventh button is hidden.
const char *const kResponseCaptions[] = {"100mS", "80mS", "60mS", "40mS", "20mS", "400mS", "1S"};
const char *const kResponseCaptionsExtended[] = {"400ms", "60ms", "80ms", "100ms", "800ms", "200ms"};

bool startsWithAny(const QString &text, std::initializer_list<const char *> prefixes)
{
    for (const char *p : prefixes)
        if (text.startsWith(QLatin1String(p)))
            return true;
    return false;
}

// Only leading blanks go; trailing ones stay and count toward the model length ("  AB1234 "
// becomes seven characters and fails the length check).
QString leftTrimmed(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

// Model codes are printable ASCII without blanks.
bool printableAscii(QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; }

// Returned without a parent; the layout it is added to gives it one.
QLabel *label(const QString &text, const QString &name = {})
{
    auto *l = new QLabel(text);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

} // namespace

bool FrmOptions::hasMeasurementMode(const QString &model)
{
    return startsWithAny(model, {"5659", "5619", "0659", "0619", "5660", "5661"});
}

bool FrmOptions::hasUploadRegisters(const QString &model)
{
    return startsWithAny(model, {"0659", "0619", "5661", "5660"});
}

bool FrmOptions::modelLocked(const QString &model)
{
    // A locked model keeps Command1 (writeModel) disabled; see setBusy.
    return startsWithAny(model, {"H87969", "H87967", "H87961", "H87965"});
}

FrmOptions::FrmOptions(const Context &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QvTr::tr("参数配置选项"));
    const Session &s = *m_ctx.session;
    // Read before buildUi because the address label shown at the bottom is built from it.
    m_address = s.modAddress;
    buildUi();

    // The selected module's own ranges as the scan read them (or a range write since set
    // them); the shared ranges are those of the module found last.
    int voltage = s.Voltage, current = s.Current;
    // Falls back to the session's shared ranges when there is no module list or this address is
    // not in it.
    if (const int i = m_ctx.modules ? m_ctx.modules->indexOfAddress(m_address.toInt()) : -1; i >= 0) {
        voltage = m_ctx.modules->at(i).voltage;
        current = m_ctx.modules->at(i).current;
    }
    m_text2->setText(QString::number(voltage));
    m_text3->setText(QString::number(current));
    m_text1->setText(s.CurrentModel);

    // Taken back from the box just filled, so it is the session's CurrentModel.
    const QString model = m_text1->text();
    if (hasMeasurementMode(model)) {
        m_frame4->setEnabled(true);
        m_frame6->setEnabled(true);
    }
    m_modelLocked = modelLocked(model);

    if (extended()) {
        for (int i = 0; i < 6; ++i)
            m_option1[i]->setText(QString::fromLatin1(kResponseCaptionsExtended[i]));
        m_option1[6]->hide();
    }

    adjustSize();
    centreOnScreen(this);
    // Registered before load() starts, so showOptionsDialog finds this dialog even while the first
    // reads are still pending.
    openDialogs()[m_ctx.session] = this;

    load();
}

FrmOptions::~FrmOptions()
{
    // A hidden, undeleted dialog can be replaced in the map by a newer one; removing only its own
    // entry keeps the newer dialog registered.
    if (openDialogs().value(m_ctx.session) == this)
        openDialogs().remove(m_ctx.session);
}

void FrmOptions::reject()
{
    // Escape or the title-bar close takes this path and resets the selection, just as the exit
    // button does.
    m_ctx.session->SelectedIndex = 0;
    QDialog::reject();
}

void FrmOptions::buildUi()
{
    auto *root = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    root->addLayout(grid);

    auto button = [](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption);
        b->setObjectName(name);
        return b;
    };
    auto box = [](const QString &name, const QString &text = {}) {
        auto *e = new QLineEdit(text);
        e->setObjectName(name);
        return e;
    };
    auto frame = [](const QString &name, const QString &caption) {
        auto *g = new QGroupBox(caption);
        g->setObjectName(name);
        return g;
    };

    // Model code.
    auto *frame1 = frame(QStringLiteral("Frame1"), QvTr::tr("产品型号设置"));
    {
        auto *l = new QGridLayout(frame1);
        m_text1 = box(QStringLiteral("Text1"));
        l->addWidget(label(QStringLiteral("QV-"), QStringLiteral("Label2")), 0, 0);
        l->addWidget(m_text1, 0, 1);
        auto *note = label(QvTr::tr("注：型号中的字母一定要大写；要使用本软件请勿随意更改型号。"), QStringLiteral("Label3"));
        note->setWordWrap(true);
        l->addWidget(note, 1, 0, 1, 3);
        l->addWidget(button(QStringLiteral("Command1"), QvTr::tr("设置1")), 0, 2);
    }

    // Ranges.
    auto *frame2 = frame(QStringLiteral("Frame2"), QvTr::tr("产品量程值写入(不参与计算)"));
    {
        auto *l = new QGridLayout(frame2);
        m_text2 = box(QStringLiteral("Text2"));
        m_text3 = box(QStringLiteral("Text3"));
        l->addWidget(label(QvTr::tr("电压量程：")), 0, 0);
        l->addWidget(m_text2, 0, 1);
        l->addWidget(label(QvTr::tr("电流量程：")), 1, 0);
        l->addWidget(m_text3, 1, 1);
        l->addWidget(button(QStringLiteral("Command2"), QvTr::tr("设置")), 0, 2, 2, 1);
    }

    // Response time.
    auto *frame3 = frame(QStringLiteral("Frame3"), QvTr::tr("响应时间设置"));
    {
        auto *l = new QGridLayout(frame3);
        // Button ids equal response codes; checkedId() is -1 while none is checked.
        m_responseGroup = new QButtonGroup(this);
        for (int i = 0; i < 7; ++i) {
            auto *o = new QRadioButton(QString::fromLatin1(kResponseCaptions[i]));
            o->setObjectName(QStringLiteral("Option1(%1)").arg(i));
            m_responseGroup->addButton(o, i);
            m_option1.append(o);
            // Four per row: i = 5 goes to row 1, column 1.
            l->addWidget(o, i / 4, i % 4);
        }
        auto *row = new QHBoxLayout;
        row->addWidget(button(QStringLiteral("Command3"), QvTr::tr("设置")));
        row->addWidget(button(QStringLiteral("Command9"), QvTr::tr("读响应")));
        row->addWidget(label(QvTr::tr("响应代码：")));
        m_label7 = label({}, QStringLiteral("Label7"));
        m_label7->setMinimumWidth(40);
        row->addWidget(m_label7);
        row->addStretch();
        l->addLayout(row, 2, 0, 1, 4);
    }

    // Measurement mode of three-phase modules.
    m_frame4 = frame(QStringLiteral("Frame4"), QvTr::tr("测量方式设置"));
    {
        auto *l = new QHBoxLayout(m_frame4);
        m_option2 = new QRadioButton(QvTr::tr("三相四线"));
        m_option2->setObjectName(QStringLiteral("Option2"));
        m_option3 = new QRadioButton(QvTr::tr("三相三线"));
        m_option3->setObjectName(QStringLiteral("Option3"));
        l->addWidget(m_option2);
        l->addWidget(m_option3);
        l->addWidget(button(QStringLiteral("Command4"), QvTr::tr("确定")));
    }
    // Both frames stay disabled unless the constructor finds a model with a measurement mode.
    m_frame4->setEnabled(false);

    // Zero suppression.
    auto *frame5 = frame(QStringLiteral("Frame5"), QvTr::tr("零点屏蔽值"));
    {
        auto *l = new QGridLayout(frame5);
        m_text4 = box(QStringLiteral("Text4"), QStringLiteral("20"));
        l->addWidget(label(QvTr::tr("写入值")), 0, 0);
        l->addWidget(m_text4, 0, 1);
        l->addWidget(button(QStringLiteral("Command5"), QvTr::tr("设置")), 0, 2);
        l->addWidget(label(QvTr::tr("(最大屏蔽0.5%)")), 1, 0, 1, 3);
    }

    // Upload settings of wireless modules.
    m_frame6 = frame(QStringLiteral("Frame6"), QvTr::tr("无线模块主动上传参数设置"));
    {
        auto *l = new QGridLayout(m_frame6);
        m_text5 = box(QStringLiteral("Text5"), QStringLiteral("200"));
        m_text6 = box(QStringLiteral("Text6"), QStringLiteral("31"));
        l->addWidget(label(QvTr::tr("上传间隔时间：")), 0, 0);
        l->addWidget(m_text5, 0, 1);
        l->addWidget(button(QStringLiteral("Command6"), QvTr::tr("时间设置")), 0, 2);
        l->addWidget(label(QvTr::tr("上传参数个数：")), 1, 0);
        l->addWidget(m_text6, 1, 1);
        l->addWidget(button(QStringLiteral("Command7"), QvTr::tr("个数设置")), 1, 2);
    }
    m_frame6->setEnabled(false);

    grid->addWidget(frame1, 0, 0);
    grid->addWidget(frame2, 0, 1);
    grid->addWidget(frame3, 1, 0);
    grid->addWidget(m_frame4, 1, 1);
    grid->addWidget(frame5, 2, 0);
    grid->addWidget(m_frame6, 2, 1);

    // Version and exit.
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(button(QStringLiteral("Command8"), QvTr::tr("读版本")));
    bottom->addWidget(label(QvTr::tr("软件版本："), QStringLiteral("Label6(0)")));
    m_version = label({}, QStringLiteral("Label6(1)"));
    m_version->setMinimumWidth(60);
    bottom->addWidget(m_version);
    bottom->addStretch();
    // Which module the dialog works on (it keeps the one selected when it opened).
    bottom->addWidget(label(QvTr::tr("模块地址：%1").arg(m_address), QStringLiteral("LabAddress")));
    bottom->addSpacing(12);
    auto *cancel = button(QStringLiteral("cmdCancel"), QvTr::tr("退出"));
    bottom->addWidget(cancel);
    root->addLayout(bottom);

    // The order must match the buttons' object names: entry i is bound to Command(i+1), found by
    // name below.
    static const Command commands[] = {
        &FrmOptions::writeModel,        &FrmOptions::writeRanges,     &FrmOptions::writeResponseTime,
        &FrmOptions::writeMeasureMode,  &FrmOptions::writeZeroSuppress, &FrmOptions::writeUploadTime,
        &FrmOptions::writeUploadCount,  &FrmOptions::readVersion,     &FrmOptions::readResponseTime,
    };
    for (int i = 0; i < 9; ++i) {
        auto *b = findChild<QPushButton *>(QStringLiteral("Command%1").arg(i + 1));
        m_commands.append(b);
        // start() drops the click when a command is already running.
        connect(b, &QPushButton::clicked, this, [this, c = commands[i]] { start(c); });
    }
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_ctx.session->SelectedIndex = 0;
        close();
    });
    // Enter in a box presses the button of its frame.
    const QList<QPair<QLineEdit *, int>> enter{{m_text1, 1}, {m_text2, 2}, {m_text3, 2},
                                               {m_text4, 5}, {m_text5, 6}, {m_text6, 7}};
    // The numbers are command numbers, so Enter in Text4 clicks m_commands[4], the
    // zero-suppression button.
    for (const auto &[box, command] : enter)
        connect(box, &QLineEdit::returnPressed, m_commands[command - 1], &QPushButton::click);
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false); // Enter in a box must not also press a button of another frame
}

// UPProduct 1 moves the zero-suppression, response-time and version registers to the 0x00E0-0x00F8
// block.
bool FrmOptions::extended() const { return m_ctx.session->UPProduct == 1; }

void FrmOptions::setBusy(bool busy)
{
    m_busy = busy;
    // Index 0 is Command1; for a locked model it stays disabled even when the dialog is idle.
    for (int i = 0; i < m_commands.size(); ++i)
        m_commands[i]->setEnabled(!busy && !(i == 0 && m_modelLocked));
}

void FrmOptions::start(Command command)
{
    if (m_busy)
        return;
    // The task is not kept; it runs to its end on its own, and m_busy blocks a second command
    // until run() clears it.
    run(command);
}

QCoro::Task<void> FrmOptions::run(Command command)
{
    QPointer<FrmOptions> self(this);
    setBusy(true);
    co_await (this->*command)();
    // Once the dialog is deleted, setBusy and the signal would touch a destroyed object.
    if (!self)
        co_return;
    setBusy(false);
    emit commandFinished();
}

Request FrmOptions::request(QByteArray frame, int await, int limitMs, Accept accept)
{
    Request r;
    r.frame = std::move(frame);
    // discard and deadlineAfterWrite are fixed here for every command; the rest comes from the
    // caller.
    r.discard = true; // a late reply to an earlier read must not be taken for this one
    r.await = await;
    r.limitMs = limitMs;
    r.deadlineAfterWrite = true;
    r.accept = accept;
    return r;
}

QCoro::Task<Reply> FrmOptions::exchange(QByteArray frame, int await, int limitMs, Accept accept)
{
    QPointer<FrmOptions> self(this);
    Bus *bus = m_ctx.bus;
    Prompter *prompter = m_ctx.prompter;
    // Chosen before the await. During the opening reads the message speaks of reading parameters;
    // afterwards it speaks of a command not sent.
    const QString doing = m_loaded ? QvTr::tr("命令未发送") : QvTr::tr("未能读取模块参数");
    // The port is opened on the first exchange that needs it; if that fails, a PortClosed reply
    // comes back without touching the bus further.
    if (!bus->isOpen() && !bus->open()) {
        prompter->warn(this, kPortTitle(), QvTr::tr("串口打开失败，%1：%2").arg(doing, bus->lastError()));
        Reply closed;
        closed.failure = Failure::PortClosed;
        co_return closed;
    }
    const Request r = request(std::move(frame), await, limitMs, accept);
    Reply reply = co_await bus->exchange(r);
    // Only port failures are shown here; a reply that is merely not ok is left to the caller,
    // usually report().
    if (self && portFailed(reply)) {
        // The bus's own error text is preferred; the reply's description is used only when the bus
        // has none.
        const QString why = bus->lastError().isEmpty() ? reply.describe() : bus->lastError();
        prompter->warn(this, kPortTitle(), QvTr::tr("串口出错，%1：%2").arg(doing, why));
    }
    co_return reply;
}

std::optional<std::uint8_t> FrmOptions::address(bool tell)
{
    // Always parses the address fixed at opening; tell is false during load so a bad address ends
    // the reads silently.
    const AddressResult a = parseAddress(m_address);
    if (!a.address && tell)
        m_ctx.prompter->error(this, kFailed(), a.error);
    return a.address;
}

std::optional<qint64> FrmOptions::number(QLineEdit *box)
{
    bool ok = false;
    // " 20 " gives 20; "-1", "1e3" and an empty box all give the error message and nullopt.
    const qint64 v = box->text().trimmed().toLongLong(&ok);
    if (!ok || v < 0) {
        m_ctx.prompter->error(this, kFailed(), kNotANumber());
        return std::nullopt;
    }
    return v;
}

void FrmOptions::report(const Reply &reply, const QString &success)
{
    // Any port failure was already reported in exchange(), so nothing more is shown.
    if (portFailed(reply))
        return; // the port message said it already
    if (reply.ok)
        m_ctx.prompter->info(this, kDone(), success);
    else
        m_ctx.prompter->error(this, kFailed(), kNotConfigured());
}

QCoro::Task<void> FrmOptions::load()
{
    QPointer<FrmOptions> self(this);
    setBusy(true);
    co_await readOnOpening();
    if (!self)
        co_return;
    // Set even when the reads failed, so later port errors use the command wording.
    m_loaded = true;
    setBusy(false);
    emit loaded();
}

QCoro::Task<void> FrmOptions::readOnOpening()
{
    // Replies of another length leave the boxes as they are; a port that cannot be used ends
    // the reads after its one message.
    QPointer<FrmOptions> self(this);
    const QString model = m_text1->text();
    const auto addr = address(false);
    if (!addr)
        co_return;
    // Four-character models keep their ranges at 0x0024/0x0025.
    if (model.size() == 4) {
        // Two registers come back as a 9-byte reply, read as big-endian values at offsets 3 and 5.
        const Reply r = co_await exchange(frame::readHolding(*addr, 0x0024, 2), 9, 500, Accept::Exactly);
        if (!self || portFailed(r))
            co_return;
        if (r.ok) {
            m_text2->setText(QString::number(be16(r.bytes, 3)));
            m_text3->setText(QString::number(be16(r.bytes, 5)));
        }
    }
    // A one-register reply is 7 bytes; only its low byte (offset 4) is shown.
    const Reply z = co_await exchange(frame::readHolding(*addr, extended() ? 0x00EE : 0x004E, 1), 7, 300, Accept::Exactly);
    if (!self || portFailed(z))
        co_return;
    if (z.ok)
        m_text4->setText(QString::number(static_cast<std::uint8_t>(z.bytes[4])));
    if (hasUploadRegisters(model)) {
        const Reply u = co_await exchange(frame::readHolding(*addr, 0x0058, 2), 9, 300, Accept::Exactly);
        if (!self)
            co_return;
        if (u.ok) {
            m_text5->setText(QString::number(be16(u.bytes, 3)));
            m_text6->setText(QString::number(be16(u.bytes, 5)));
        }
    }
}

QCoro::Task<void> FrmOptions::writeModel()
{
    QPointer<FrmOptions> self(this);
    // The selection is reset before the confirmation, so it happens even when the operator
    // cancels.
    m_ctx.session->SelectedIndex = 0;
    const int answer = m_ctx.prompter->message(this, Prompter::Icon::Question, kTip(), kConfirmModel(),
                                               Prompter::Ok | Prompter::Cancel, Prompter::Cancel);
    if (!self || answer != Prompter::Ok)
        co_return;
    const QString model = leftTrimmed(m_text1->text());
    // Four or six characters, counted after leading blanks are dropped.
    if (model.size() != 6 && model.size() != 4) {
        m_ctx.prompter->error(this, kFailed(), kModelLength());
        co_return;
    }
    if (!std::all_of(model.begin(), model.end(), printableAscii)) {
        m_ctx.prompter->error(this, kFailed(), kModelChars());
        co_return;
    }
    // Lowercase only warns: Ok writes the model as typed.
    if (model != model.toUpper()) {
        const int go = m_ctx.prompter->message(this, Prompter::Icon::Warning, kTip(), kModelLowerCase(),
                                               Prompter::Ok | Prompter::Cancel, Prompter::Cancel);
        if (!self || go != Prompter::Ok)
            co_return;
    }
    const auto addr = address(true);
    if (!addr)
        co_return;
    // Six characters go into the identity block, four-character models keep theirs at 0x0021.
    const std::uint16_t start = model.size() == 6 ? static_cast<std::uint16_t>(m_ctx.session->identityBase() + 5) : 0x0021;
    const Reply r = co_await exchange(frame::writeMultipleBytes(*addr, start, model.toLatin1()), 8, 100, Accept::AtLeast);
    if (!self)
        co_return;
    report(r, kConfigured());
}

QCoro::Task<void> FrmOptions::writeRanges()
{
    QPointer<FrmOptions> self(this);
    m_ctx.session->SelectedIndex = 0;
    const auto voltage = number(m_text2);
    if (!voltage)
        co_return;
    const auto current = number(m_text3);
    if (!current)
        co_return;
    // Each value must fit one 16-bit register, so 65535 is accepted and 65536 is refused.
    if (*voltage >= 65536 || *current >= 65536) {
        m_ctx.prompter->error(this, kFailed(), kRangeBound());
        co_return;
    }
    const auto addr = address(true);
    if (!addr)
        co_return;
    const auto v = static_cast<std::uint16_t>(*voltage), c = static_cast<std::uint16_t>(*current);
    const QList<std::uint16_t> values{v, c};
    // Voltage and current go to two consecutive registers starting at identityBase() + 3.
    const QByteArray f = frame::writeMultiple(*addr, static_cast<std::uint16_t>(m_ctx.session->identityBase() + 3), values);
    const Reply r = co_await exchange(f, 8, 200, Accept::AtLeast);
    if (!self)
        co_return;
    // The shared ranges follow the module only when it took them.
    if (r.ok) {
        m_ctx.session->Voltage = v;
        m_ctx.session->Current = c;
        if (m_ctx.modules)
            m_ctx.modules->amend(*addr, [v, c](FoundModule &m) {
                m.voltage = v;
                m.current = c;
            });
    }
    report(r, kConfigured());
}

QCoro::Task<void> FrmOptions::writeResponseTime()
{
    QPointer<FrmOptions> self(this);
    const auto addr = address(true);
    if (!addr)
        co_return;
    // With no button checked, checkedId() is -1 and code 0 (the first caption) is written.
    const QList<std::uint16_t> code{static_cast<std::uint16_t>(std::max(0, m_responseGroup->checkedId()))};
    const QByteArray f = frame::writeMultiple(*addr, extended() ? 0x00EF : 0x004F, code);
    const Reply r = co_await exchange(f, 8, 100, Accept::AtLeast);
    if (!self)
        co_return;
    report(r, kConfigured());
}

QCoro::Task<void> FrmOptions::writeMeasureMode()
{
    QPointer<FrmOptions> self(this);
    // Neither mode is chosen until the operator picks one; nothing loads this choice from the
    // module.
    if (!m_option2->isChecked() && !m_option3->isChecked()) {
        m_ctx.prompter->info(this, kTip(), kChooseMode());
        co_return;
    }
    const QString box = m_text1->text();
    if (box.isEmpty()) {
        m_ctx.prompter->error(this, kFailed(), kModelLength());
        co_return;
    }
    if (!printableAscii(box.at(0))) {
        m_ctx.prompter->error(this, kFailed(), kModelChars());
        co_return;
    }
    const auto addr = address(true);
    if (!addr)
        co_return;
    // The measurement mode is part of the model code: 565915 four-wire, 561915 three-wire.
    const QString code = box.left(1) + (m_option2->isChecked() ? QStringLiteral("565915") : QStringLiteral("561915")).right(5);
    const Reply r = co_await exchange(frame::writeMultipleBytes(*addr, 0x0055, code.toLatin1()), 8, 100, Accept::AtLeast);
    if (!self)
        co_return;
    report(r, kConfigured());
}

QCoro::Task<void> FrmOptions::writeZeroSuppress()
{
    QPointer<FrmOptions> self(this);
    m_ctx.session->SelectedIndex = 0;
    const auto value = number(m_text4);
    if (!value)
        co_return;
    // 0 to 50 is accepted; 51 and above get an information prompt rather than an error.
    if (*value > kZeroSuppressMax) {
        m_ctx.prompter->info(this, kTip(), kZeroBound());
        co_return;
    }
    const auto addr = address(true);
    if (!addr)
        co_return;
    const QList<std::uint16_t> values{static_cast<std::uint16_t>(*value)};
    const QByteArray f = frame::writeMultiple(*addr, extended() ? 0x00EE : 0x004E, values);
    const Reply r = co_await exchange(f, 8, 100, Accept::AtLeast);
    if (!self)
        co_return;
    report(r, kConfigured());
}

QCoro::Task<void> FrmOptions::writeUploadTime()
{
    QPointer<FrmOptions> self(this);
    const auto value = number(m_text5);
    if (!value)
        co_return;
    // Accepted values are 0 to 35999, written as one register.
    if (*value >= 36000) {
        m_ctx.prompter->error(this, kFailed(), kTimeBound());
        co_return;
    }
    const auto addr = address(true);
    if (!addr)
        co_return;
    const Reply r = co_await exchange(frame::writeSingle(*addr, 0x0058, static_cast<std::uint16_t>(*value)), 6, 200,
                                      Accept::AtLeast);
    if (!self)
        co_return;
    report(r, kTimeDone());
}

QCoro::Task<void> FrmOptions::writeUploadCount()
{
    QPointer<FrmOptions> self(this);
    const auto value = number(m_text6);
    if (!value)
        co_return;
    // Accepted values are 0 to 47.
    if (*value >= 48) {
        m_ctx.prompter->error(this, kFailed(), kCountBound());
        co_return;
    }
    const auto addr = address(true);
    if (!addr)
        co_return;
    const Reply r = co_await exchange(frame::writeSingle(*addr, 0x0059, static_cast<std::uint16_t>(*value)), 6, 200,
                                      Accept::AtLeast);
    if (!self)
        co_return;
    report(r, kCountDone());
}

QCoro::Task<void> FrmOptions::readVersion()
{
    QPointer<FrmOptions> self(this);
    const auto addr = address(true);
    if (!addr)
        co_return;
    const Reply r = co_await exchange(frame::readHolding(*addr, extended() ? 0x00F8 : 0x0058, 1), 7, 300, Accept::Exactly);
    // A failed read leaves the previous version text in place.
    if (!self || !r.ok)
        co_return;
    // The register's high and low bytes become major.minor: bytes 0x01 and 0x05 show 1.5.
    m_version->setText(QvTr::tr("%1.%2版")
                           .arg(static_cast<std::uint8_t>(r.bytes[3]))
                           .arg(static_cast<std::uint8_t>(r.bytes[4])));
}

QCoro::Task<void> FrmOptions::readResponseTime()
{
    QPointer<FrmOptions> self(this);
    const auto addr = address(true);
    if (!addr)
        co_return;
    // This read waits up to 2000 ms, longer than any other exchange here.
    const Reply r = co_await exchange(frame::readHolding(*addr, extended() ? 0x00EF : 0x004F, 1), 7, 2000,
                                      Accept::Exactly);
    if (!self || !r.ok)
        co_return;
    // The code is the low byte; the extended block knows six response times, the standard one seven.
    const int code = static_cast<std::uint8_t>(r.bytes[4]);
    m_label7->setText(QString::number(code));
    // Keeps the index within the visible buttons. A code of 7 is shown as a number and checks no
    // button; on the extended block 6 is excluded because that button is hidden.
    if (code <= (extended() ? 5 : 6))
        m_option1[code]->setChecked(true);
}

QWidget *showOptionsDialog(Context &ctx)
{
    FrmOptions *dialog = openDialogs().value(ctx.session);
    // Only a visible dialog is reused. A hidden or deleted one is replaced, and the new
    // constructor overwrites the map entry.
    if (!dialog || !dialog->isVisible()) {
        // A window of its own, not the main window's child: disabling the main window (a scan,
        // a panel) leaves it usable.
        dialog = new FrmOptions(ctx);
        // Closing deletes the dialog, which nulls its QPointer in the map.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    showOver(dialog, ctx.mainWindow);
    return dialog;
}

} // namespace qv
