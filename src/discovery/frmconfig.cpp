/*
 * A dialog that rewrites a module's bus address, baud rate and parity over the bus. The
 * constructor builds three groups, one for the selected module's address and baud, one for its
 * parity and one for a broadcast address and baud, and enables either the first two or the third,
 * depending on whether a module is selected. Each OK handler checks its inputs, asks for
 * confirmation where the write reaches every module, opens the bus and sends one write through
 * send(), which keeps the send buttons disabled while the answer is awaited. The outcome is
 * reported through the prompter, and the dialog then closes unless a broadcast could not be sent.
 */
#include "discovery/frmconfig.h"
#include "core/modulelist.h"
#include "core/port.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/uiutil.h"
#include "core/windowguard.h"
#include "bus/bus.h"
#include "bus/crc.h"
#include "bus/frame.h"
#include "discovery/frmsearch.h"
#include "base/tr.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

QStringList configBaudItems()
{
    // The list holds duplicates (9600, 19200 and 38400 appear twice); the position chosen is what
    // gets written, and findText returns the first match, so a typed "9600" gives index 1, never
    // 6.
    return {"115200", "9600", "19200", "38400", "2400", "4800", "9600", "19200", "38400", "57600"};
}

namespace {

// The number a text starts with ("300" -> 300, " 25a" -> 25, "abc" -> 0).
long long leadingValue(const QString &text)
{
    const QString t = text.trimmed();
    long long v = 0;
    for (QChar c : t) {
        if (!c.isDigit())
            break;
        // Capped at 1,000,000,000 so a long run of digits cannot overflow: "99999999999" gives
        // 1000000000.
        v = std::min<long long>(v * 10 + c.digitValue(), 1'000'000'000LL);
    }
    return v;
}

// The up-down control beside an address box: steps the box's value within its limits.
QWidget *upDown(const QString &name, QLineEdit *box, int min, int max)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    for (int step : {+1, -1}) {
        auto *b = new QToolButton;
        b->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFixedSize(18, 12);
        v->addWidget(b);
        QObject::connect(b, &QToolButton::clicked, box, [box, step, min, max] {
            const long long cur = leadingValue(box->text());
            // Text with no leading number reads as 0, so an empty box steps up to 1; with limits 0
            // to 254, "254" stays 254 on the up arrow.
            box->setText(QString::number(std::clamp<long long>(cur + step, min, max)));
        });
    }
    return w;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v & 0xFF));
    return b;
}

QPushButton *button(const QString &name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}

// Addresses every module on the line listens to: Modbus broadcast 0 and the modules' own 250.
bool reachesEveryone(int address) { return address == 0 || address == BroadcastAddress; }

QComboBox *baudList(const QString &name)
{
    auto *c = new QComboBox;
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(configBaudItems());
    return c;
}

} // namespace

FrmConfig::FrmConfig(Context &ctx, QWidget *parent) : QWidget(parent, Qt::Dialog), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QvTr::tr("地址设置"));
    setAttribute(Qt::WA_DeleteOnClose);
    const Session &s = *ctx.session;

    // Unicast group.
    m_unicast = new QGroupBox(QvTr::tr("支路命令"));
    m_unicast->setObjectName(QStringLiteral("fraUnicast"));
    // The label joins the first two and last four characters of the model: "ABCDEFGH" shows as
    // "AB-EFGH"; a model shorter than six characters shows some characters twice.
    auto *label2 = new QLabel(s.CurrentModel.left(2) + QLatin1Char('-') + s.CurrentModel.right(4));
    label2->setObjectName(QStringLiteral("Label2"));
    m_text1 = new QLineEdit;
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setMaxLength(5);
    m_speed1 = baudList(QStringLiteral("Cbospeed1"));
    auto *ok1 = button(QStringLiteral("Command1"), QvTr::tr("确定"));
    auto *cancel1 = button(QStringLiteral("Command2"), QvTr::tr("取消"));
    auto *ug = new QGridLayout(m_unicast);
    ug->addWidget(new QLabel(QvTr::tr("模块：")), 0, 0);
    ug->addWidget(label2, 0, 1, 1, 2);
    ug->addWidget(new QLabel(QvTr::tr("地址[十进制]：")), 1, 0);
    ug->addWidget(m_text1, 1, 1);
    ug->addWidget(upDown(QStringLiteral("UpDown1"), m_text1, 0, 254), 1, 2);
    ug->addWidget(new QLabel(QvTr::tr("波特率：")), 2, 0);
    ug->addWidget(m_speed1, 2, 1, 1, 2);
    ug->addWidget(ok1, 1, 3);
    ug->addWidget(cancel1, 2, 3);

    // Parity group.
    m_parity = new QGroupBox(QvTr::tr("奇偶校验设置"));
    m_parity->setObjectName(QStringLiteral("fraParity"));
    auto *pg = new QHBoxLayout(m_parity);
    static const char *const parities[4] = {QT_TRANSLATE_NOOP("qvbench", "无校验"), QT_TRANSLATE_NOOP("qvbench", "奇校验"), QT_TRANSLATE_NOOP("qvbench", "偶校验"), QT_TRANSLATE_NOOP("qvbench", "2位停止位")};
    for (int i = 0; i < 4; ++i) {
        m_option1[i] = new QRadioButton(QvTr::tr(parities[i]));
        m_option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        pg->addWidget(m_option1[i]);
    }
    pg->addStretch();
    auto *ok5 = button(QStringLiteral("Command5"), QvTr::tr("确定"));
    pg->addWidget(ok5);

    // Broadcast group.
    m_broad = new QGroupBox(QvTr::tr("广播命令"));
    m_broad->setObjectName(QStringLiteral("fraBroadcast"));
    m_text2 = new QLineEdit;
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->setMaxLength(5);
    m_speed2 = baudList(QStringLiteral("Cbospeed2"));
    auto *ok3 = button(QStringLiteral("Command3"), QvTr::tr("确定"));
    auto *cancel4 = button(QStringLiteral("Command4"), QvTr::tr("取消"));
    auto *bg = new QGridLayout(m_broad);
    bg->addWidget(new QLabel(QvTr::tr("地址[十进制]：")), 0, 0);
    bg->addWidget(m_text2, 0, 1);
    bg->addWidget(upDown(QStringLiteral("UpDown2"), m_text2, 0, 254), 0, 2);
    bg->addWidget(new QLabel(QvTr::tr("波特率：")), 1, 0);
    bg->addWidget(m_speed2, 1, 1, 1, 2);
    bg->addWidget(ok3, 0, 3);
    bg->addWidget(cancel4, 1, 3);

    auto *exit = button(QStringLiteral("Command6"), QvTr::tr("退出"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exit);
    auto *v = new QVBoxLayout(this);
    v->addWidget(m_unicast);
    v->addWidget(m_parity);
    v->addWidget(m_broad);
    v->addLayout(bottom);
    // Only these buttons are disabled by setBusy(); the cancel and exit buttons stay usable while
    // a write waits.
    m_sendButtons = {ok1, ok5, ok3};

    // Load.
    m_text1->setText(s.modAddress);
    m_text2->setText(s.modAddress);
    m_oldAddress = s.modAddress;
    // The current baud rate (the settings string's speed part) and 9600 for the broadcast.
    const QString baud = Port::baudText(ctx.port->settingsString());
    // A speed missing from the list leaves the index at -1 while the edit text still shows it;
    // baudIndex() then refuses it at send time.
    m_speed1->setCurrentIndex(m_speed1->findText(baud));
    m_speed1->setEditText(baud);
    m_speed2->setCurrentIndex(m_speed2->findText(QStringLiteral("9600")));
    if (ctx.session->ParityCode >= 0 && ctx.session->ParityCode < 4)
        m_option1[ctx.session->ParityCode]->setChecked(true);
    // Row 0 means no module is selected: only the broadcast group is usable, and its address
    // starts at 1.
    m_broadcast = s.SelectedIndex == 0;
    m_unicast->setEnabled(!m_broadcast);
    m_parity->setEnabled(!m_broadcast);
    m_broad->setEnabled(m_broadcast);
    if (m_broadcast)
        m_text2->setText(QStringLiteral("1"));
    // 3855 and 2925 twips high in the two modes; the layout may need a little more.
    resize(420, m_broadcast ? 195 : 257);

    connect(m_text1, &QLineEdit::textChanged, this, &FrmConfig::onText1Changed);
    connect(ok1, &QPushButton::clicked, this, [this] { unicastOk(); });
    connect(ok5, &QPushButton::clicked, this, [this] { parityOk(); });
    connect(ok3, &QPushButton::clicked, this, [this] { broadcastOk(); });
    connect(cancel1, &QPushButton::clicked, this, [this] {
        // The unicast Cancel and Exit clear the selection before closing; the broadcast Cancel
        // closes without touching it.
        m_ctx.session->SelectedIndex = 0;
        finish();
    });
    connect(cancel4, &QPushButton::clicked, this, &FrmConfig::finish);
    connect(exit, &QPushButton::clicked, this, [this] {
        m_ctx.session->SelectedIndex = 0;
        finish();
    });
    // Enter sends the group the cursor is in (the enabled group otherwise); Esc closes.
    dialogKeys(
        this,
        [this, ok1, ok5, ok3]() -> QAbstractButton * {
            QWidget *f = focusWidget();
            if (f && m_parity->isAncestorOf(f))
                return ok5;
            if (f && m_broad->isAncestorOf(f))
                return ok3;
            // Focus outside the parity and broadcast groups, or no focus, falls back to the OK of
            // the active mode.
            return m_broadcast ? ok3 : ok1;
        },
        nullptr);
}

// close() also deletes the dialog through WA_DeleteOnClose, which is why the handlers check a
// QPointer after each wait.
void FrmConfig::finish() { close(); }

bool FrmConfig::echoFrom(const QByteArray &reply, const QByteArray &request, int address)
{
    // A reply counts when it starts with the request's first six bytes, with the address byte
    // replaced by `address`, followed by their CRC.
    if (request.size() < 8 || reply.size() < 8)
        return false;
    QByteArray echo = request.left(6);
    echo[0] = static_cast<char>(address);
    return reply.startsWith(withCrc(echo));
}

bool FrmConfig::confirmBroadcast(const QString &text)
{
    return m_ctx.prompter->message(this, Prompter::Icon::Question, QvTr::tr("提示"), text,
                                   Prompter::Ok | Prompter::Cancel, Prompter::Cancel)
           == Prompter::Ok;
}

bool FrmConfig::newAddressAllowed(int address, bool unicast)
{
    if (address == 0) {
        m_ctx.prompter->warn(this, QvTr::tr("提示"), QvTr::tr("地址0是广播地址，不能设为模块地址！"));
        return false;
    }
    // No duplicate check is made for a broadcast, without a module list, or when the new address
    // is the module's own: a module at 12 set to 12 passes.
    if (!unicast || !m_ctx.modules || QString::number(address) == m_oldAddress.trimmed())
        return true;
    const int row = m_ctx.modules->indexOfAddress(address);
    if (row < 0)
        return true;
    const FoundModule &other = m_ctx.modules->at(row);
    const QString text = QvTr::tr("地址%1已被列表中的模块%2(型号%3)占用，两个模块地址相同将无法通讯！"
                                        "按确定仍然修改，否则按取消")
                             .arg(address)
                             .arg(other.row.value(0), other.model);
    return m_ctx.prompter->message(this, Prompter::Icon::Question, QvTr::tr("提示"), text,
                                   Prompter::Ok | Prompter::Cancel, Prompter::Cancel)
           == Prompter::Ok;
}

void FrmConfig::onText1Changed(const QString &t)
{
    // Text whose leading number exceeds 254 becomes "1": typing "300" gives "1", and the new text
    // passes this check when it comes back here.
    if (leadingValue(t) > 254)
        m_text1->setText(QStringLiteral("1"));
}

int FrmConfig::baudIndex(QComboBox *c)
{
    const QString t = c->currentText().trimmed();
    int i = c->currentIndex();
    // The current index is used only while its text still matches the edit box; otherwise the
    // typed text is looked up, so "19200" finds index 2, the first of the two.
    if (i < 0 || c->itemText(i) != t)
        i = c->findText(t);
    // A speed missing from the list is refused with a warning, and -1 stops the caller.
    if (i < 0)
        m_ctx.prompter->warn(this, QvTr::tr("提示"),
                             QvTr::tr("波特率“%1”不是列表中的波特率，请从列表中选择！").arg(t));
    return i;
}

std::optional<int> FrmConfig::address(const QString &text)
{
    const AddressResult a = parseAddress(text);
    if (!a.address) {
        m_ctx.prompter->warn(this, QvTr::tr("提示"), a.error);
        return std::nullopt;
    }
    return *a.address;
}

std::optional<FrmConfig::Target> FrmConfig::baudAndAddress(QComboBox *speed, QLineEdit *box)
{
    const int baud = baudIndex(speed);
    if (baud < 0)
        return std::nullopt;
    const auto a = address(box->text());
    if (!a)
        return std::nullopt;
    return Target{baud, *a};
}

Request FrmConfig::answeredWrite(int address, int start, const QByteArray &data, int limitMs)
{
    Request r;
    r.frame = frame::writeMultipleBytes(static_cast<std::uint8_t>(address), static_cast<std::uint16_t>(start), data);
    r.discard = true;
    // An answer of at least 8 bytes is awaited, the same size echoFrom() needs.
    r.await = 8;
    r.limitMs = limitMs;
    r.deadlineAfterWrite = true;
    r.accept = Accept::AtLeast;
    return r;
}

bool FrmConfig::openPort()
{
    if (m_ctx.bus->open())
        return true;
    // The bus's own last error is the text shown.
    m_ctx.prompter->warn(this, QvTr::tr("错误提示"), m_ctx.bus->lastError());
    return false;
}

void FrmConfig::setBusy(bool busy)
{
    m_busy = busy;
    for (QPushButton *b : m_sendButtons)
        b->setDisabled(busy);
}

QCoro::Task<std::optional<Reply>> FrmConfig::send(Request r)
{
    // The send buttons stay disabled while the write waits; nullopt when the dialog went meanwhile.
    QPointer<FrmConfig> self(this);
    Bus *bus = m_ctx.bus;
    setBusy(true);
    Reply reply = co_await bus->exchange(r);
    // When the dialog is gone, no member is touched, not even the busy flag.
    if (!self)
        co_return std::nullopt;
    setBusy(false);
    co_return reply;
}

QCoro::Task<void> FrmConfig::unicastOk()
{
    // A click while a write is under way is ignored.
    if (m_busy)
        co_return;
    const auto target = baudAndAddress(m_speed1, m_text1);
    if (!target)
        co_return;
    // The old address is the session's modAddress from when the dialog opened, checked like a
    // typed one, so a bad stored address warns and stops here.
    const auto old = address(m_oldAddress);
    if (!old)
        co_return;
    if (!newAddressAllowed(target->address, true))
        co_return;
    // An old address of 0 or BroadcastAddress makes the write reach every module, so it needs
    // confirmation.
    if (reachesEveryone(*old)
        && !confirmBroadcast(QvTr::tr("地址%1是广播地址，此命令将修改总线上所有模块的地址和波特率！按确定发送，否则按取消")
                                 .arg(*old)))
        co_return;
    if (!openPort())
        co_return;
    Context &ctx = m_ctx;
    Session &s = *ctx.session;
    // The session takes the new address and drops the selection before the write goes out,
    // whatever the answer.
    s.modAddress = QString::number(target->address);
    s.SelectedIndex = 0;
    // Four bytes go to the identity base: new address 12 with "9600" at index 1 gives 00 0C 00 01
    // at 0x0050, or at 0x00F0 on the extended block.
    const Request r = answeredWrite(*old, s.identityBase(), bytes({0, target->address, 0, target->baud}), 1000);
    QPointer<FrmConfig> self(this);
    const std::optional<Reply> reply = co_await send(r);
    if (!reply)
        co_return;
    // Some modules take the new address before they answer: their echo comes from there.
    const bool done = reply->ok || (reply->failure == Failure::Corrupt && echoFrom(reply->bytes, r.frame, target->address));
    // A write sent to 5 that sets 12 and comes back Corrupt still counts when the reply starts
    // with the echo under address 12 and its CRC.
    if (done) {
        ctx.prompter->info(this, QvTr::tr("成功!"), QvTr::tr("模块配置成功!"));
        // The next scan starts at the module's new address, and its row in the list shows it
        // there, so that the next window opened on it finds it.
        searchDialog(ctx)->setStartAddress(QString::number(target->address));
        if (ctx.modules)
            ctx.modules->amend(*old, [a = target->address](FoundModule &m) { m.address = a; });
    } else {
        ctx.prompter->error(this, QvTr::tr("失败!"), QvTr::tr("模块配置失败!"));
    }
    // The message box runs its own event loop, in which the dialog may be closed and deleted,
    // hence the check; success and failure both close it.
    if (self)
        finish();
}

QCoro::Task<void> FrmConfig::parityOk()
{
    if (m_busy)
        co_return;
    int code = -1;
    // The groups' radio buttons are exclusive, so at most one is checked and `code` is its index,
    // 0 to 3.
    for (int i = 0; i < 4; ++i)
        if (m_option1[i]->isChecked())
            code = i;
    if (code < 0) {
        m_ctx.prompter->warn(this, QvTr::tr("提示"), QvTr::tr("请选择校验方式！"));
        co_return;
    }
    const auto old = address(m_oldAddress);
    if (!old)
        co_return;
    if (reachesEveryone(*old)
        && !confirmBroadcast(QvTr::tr("地址%1是广播地址，此命令将修改总线上所有模块的奇偶校验！按确定发送，否则按取消")
                                 .arg(*old)))
        co_return;
    if (!openPort())
        co_return;
    Context &ctx = m_ctx;
    ctx.session->SelectedIndex = 0;
    // Two bytes, 0 and the code, go two past the identity base with a 500 ms limit; index 3 is the
    // "2位停止位" choice.
    const Request r = answeredWrite(*old, ctx.session->identityBase() + 2, bytes({0, code}), 500);
    QPointer<FrmConfig> self(this);
    const std::optional<Reply> reply = co_await send(r);
    if (!reply)
        co_return;
    // Only a plain success counts here; no echo from another address is looked for, as the address
    // does not change.
    if (reply->ok)
        ctx.prompter->info(this, QvTr::tr("成功!"), QvTr::tr("奇偶校验配置成功!"));
    else
        ctx.prompter->error(this, QvTr::tr("失败!"), QvTr::tr("奇偶校验配置失败!"));
    // The dialog closes after success and failure alike, if it still exists.
    if (self)
        finish();
}

QCoro::Task<void> FrmConfig::broadcastOk()
{
    if (m_busy)
        co_return;
    const auto target = baudAndAddress(m_speed2, m_text2);
    if (!target)
        co_return;
    // As a broadcast, only the refusal of address 0 applies; the module list is not consulted.
    if (!newAddressAllowed(target->address, false))
        co_return;
    if (!confirmBroadcast(QvTr::tr("广播命令将把总线上所有模块的地址改为%1、波特率改为%2！按确定发送，否则按取消")
                              .arg(target->address)
                              .arg(m_speed2->itemText(target->baud))))
        co_return;
    if (!openPort())
        co_return;
    Context &ctx = m_ctx;
    ctx.session->modAddress = QString::number(target->address);
    Request r;
    // Two bytes go to register 0x0020: the new address and the baud index plus 3, so "9600" at
    // index 1 goes as 4.
    r.frame = frame::writeMultipleBytes(BroadcastAddress, 0x0020, bytes({target->address, target->baud + 3}));
    r.discard = true;
    r.broadcast = true; // write, pause 0.1 s, read nothing
    QPointer<FrmConfig> self(this);
    const std::optional<Reply> reply = co_await send(r);
    if (!reply)
        co_return;
    if (!reply->ok) {
        // The port failed on the way: nothing can be said to have been sent. The dialog stays
        // for another try.
        const QString why = ctx.bus->lastError().isEmpty() ? reply->describe() : ctx.bus->lastError();
        ctx.prompter->error(this, QvTr::tr("失败!"), QvTr::tr("广播命令发送失败：%1").arg(why));
        co_return;
    }
    ctx.prompter->info(this, QvTr::tr("提示!"), QvTr::tr("广播命令已发送、请重新搜索确认地址是否已改！"));
    // The message box may let the dialog be deleted meanwhile, so nothing is touched after it when
    // it is gone.
    if (!self)
        co_return;
    // After a sent broadcast the port is closed as well as the dialog; the other two commands
    // leave the port open.
    ctx.bus->close();
    close();
}

FrmConfig *showConfigDialog(Context &ctx)
{
    // Made without a parent: showOver() keeps it above the main window without being its child,
    // holdDisabled() keeps the main window disabled until it closes, and WA_DeleteOnClose frees
    // it.
    auto *d = new FrmConfig(ctx);
    // Centred before it is shown, so the usual frame margins stand in for the real ones.
    centreOnScreen(d);
    holdDisabled(ctx.mainWindow, d);
    showOver(d, ctx.mainWindow);
    return d;
}

} // namespace qv
