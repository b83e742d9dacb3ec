/*
 * Builds and runs the single-channel correction of the debug frame and the three-phase phase
 * command. make() picks one of two pieces from the description's variant. build() lays out the
 * shared box checkoutsendtxt with its Comfzjz button plus the piece's own buttons, which only fill
 * the box or switch Comfzjz and ComPhaseAngle. correct() later reads the box, checks it, frames a
 * 0x1A calibration operation for the host's address and exchanges it on the bus. Controls are
 * found again by name through the host's ControlMap, and correct() dereferences the box it finds,
 * so build() must have run first.
 */
#include "panels/common/debugbox.h"
#include "bus/frame.h"
#include "core/prompter.h"
#include "panels/common/calibration.h"
#include "panels/common/commands.h"
#include "panels/common/controls.h"
#include "panels/common/counters.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "panels/common/host.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QPointer>

namespace qv::panel {

namespace {

const QString kBox = QStringLiteral("checkoutsendtxt");

// This is the one refusal shown for a box that holds no usable code or gain; each caller returns
// right after it without sending.
void refuseCode(PanelHost &host)
{
    host.prompter().message(host.window(), Prompter::Icon::Critical, QvTr::tr("错误提示"),
                            QvTr::tr("请在校验值栏内输入准确的校验值！"));
}

// The button is registered with no mode, so no mode switches it.
ui::PushButton *button(PanelHost &host, ui::Widget *parent, const QString &name, const QString &caption, ui::HBoxLayout *row)
{
    auto *b = new ui::PushButton(caption, parent);
    b->setObjectName(name);
    host.controls().add(b);
    row->addWidget(b);
    return b;
}

// A name that is not registered is passed over silently.
void enable(PanelHost &host, const QString &name, bool on)
{
    if (ui::Widget *w = host.controls().get(name))
        w->setEnabled(on);
}

// Operation codes: Com6C ... put a channel code in the box, Com40 appends the unity gain "4000",
// ComN turns to the phase command; Comfzjz sends 0x1A, the code and the gain.
class OpCodeDebug final : public DebugBoxPiece {
public:
    OpCodeDebug(PanelHost &host, OpCodeBox box) : DebugBoxPiece(host), m_box(std::move(box)) {}

    void build(ui::Widget *frame, ui::HBoxLayout *top, ui::VBoxLayout *) override
    {
        buildBox(frame, top, m_box.defaultText);
        for (const OpCode &op : m_box.codes) {
            const QString code = op.code;
            QObject::connect(button(m_host, frame, op.button, op.caption, top), &ui::PushButton::clicked, frame, [this, code] {
                // Reading mode leaves the box alone; choosing a code arms Comfzjz and disarms
                // ComPhaseAngle, the reverse of ComN.
                if (m_host.readingMode())
                    return;
                m_host.controls().find<ui::LineEdit>(kBox)->setText(code);
                enable(m_host, QStringLiteral("Comfzjz"), true);
                enable(m_host, QStringLiteral("ComPhaseAngle"), false);
            });
        }
        // Com40 works in either mode and only on a box of exactly two characters: a lone code such
        // as "1f" becomes "1f4000", and any longer or shorter text gets the hint instead.
        QObject::connect(button(m_host, frame, QStringLiteral("Com40"), QStringLiteral("400000"), top), &ui::PushButton::clicked, frame,
                         [this] {
                             auto *e = m_host.controls().find<ui::LineEdit>(kBox);
                             if (e->text().size() == 2)
                                 e->setText(e->text() + QStringLiteral("4000"));
                             else
                                 m_host.prompter().message(m_host.window(), Prompter::Icon::Information, QvTr::tr("输入提示！"),
                                                           QvTr::tr("文本框中字符有错或已经输入“4000”！"));
                         });
        QObject::connect(button(m_host, frame, QStringLiteral("ComN"), QvTr::tr("相位"), top), &ui::PushButton::clicked, frame,
                         [this] {
                             if (m_host.readingMode())
                                 return;
                             enable(m_host, QStringLiteral("Comfzjz"), false);
                             enable(m_host, QStringLiteral("ComPhaseAngle"), true);
                             m_host.display().set(
                                 QvTr::tr("相位校准时需注意:电压电流信号必须输入满量程值,精度需控制在0.2级以内,否则会影响相位校准精度!"
                                                "校准完成后产品测量的功率值与仪器输出的功率值误差不应超过0.3%!"));
                         });
    }

    QCoro::Task<bool> correct() override
    {
        // The root window is held weakly; after each step that can wait, a gone window ends the
        // correction with false before any control is touched.
        QPointer<ui::Widget> self(m_host.root());
        auto *boxEdit = m_host.controls().find<ui::LineEdit>(kBox);
        const QString t = boxEdit->text();
        // Only a bare two-character code or a code with its four gain digits passes.
        if (t.size() != 2 && t.size() != 6) {
            refuseCode(m_host);
            co_return false;
        }
        const QString low = t.toLower();
        QString value;
        const OpCode *channel = nullptr;
        // There is no break, so among codes equal apart from case, the last one in the description
        // decides.
        for (const OpCode &op : m_box.codes)
            if (op.code.toLower() == low)
                channel = &op;
        // A known code alone: the gain is worked out from the channel's reading box Text3(box) and
        // its rating box, a missing box counting as empty text. Any result but "0" keeps its first
        // four characters.
        if (channel) {
            auto *reading = m_host.controls().find<ui::LineEdit>(QStringLiteral("Text3(%1)").arg(channel->box));
            auto *rating = m_host.controls().find<ui::LineEdit>(channel->range);
            value = calib::VItoverifyhex(m_host.prompter(), m_host.window(), reading ? reading->text() : QString(),
                                         rating ? rating->text() : QString());
            if (!self)
                co_return false;
            if (value != QLatin1String("0"))
                value = value.left(4);
        } else {
            // Otherwise, a code followed by "4000" is split back into the box's code and the unity
            // gain.
            bool unity = false;
            for (const OpCode &op : m_box.codes)
                if (low == op.code.toLower() + QLatin1String("4000"))
                    unity = true;
            if (unity) {
                boxEdit->setText(low.left(2));
                value = QStringLiteral("4000");
            } else {
                // Any other text keeps its first two characters in the box and its next four as
                // the gain; an unknown two-character code leaves the gain empty, which the hex
                // check below refuses.
                const QString trimmed = t.trimmed();
                value = trimmed.mid(2, 4);
                boxEdit->setText(trimmed.left(2));
            }
        }
        // A "0" from the calibration step ends the correction without the refusal dialog.
        if (value == QLatin1String("0"))
            co_return false;
        // The channel code and the gain must be hex digits: anything else cannot be framed.
        std::uint8_t code = 0, gainHi = 0, gainLo = 0;
        // Example: box "1f" and gain "4000" give code 0x1F, gainHi 0x40 and gainLo 0x00.
        if (value.size() != 4 || !decode::parseHexByte(boxEdit->text().left(2), &code)
            || !decode::parseHexByte(value.left(2), &gainHi) || !decode::parseHexByte(value.mid(2, 2), &gainLo)) {
            refuseCode(m_host);
            co_return false;
        }
        const auto addr = m_host.address();
        // Without an address, nothing is framed or sent, and false is returned without a message.
        if (!addr)
            co_return false;
        const QByteArray op = ops({0x1A, code, gainHi, gainLo});
        const Request request{.frame = frame::calibration(*addr, op),
                              .discard = true,
                              .await = m_box.single.await,
                              .limitMs = m_box.single.limitMs,
                              .accept = Accept::NotEmpty};
        const Reply r = co_await m_host.bus().exchange(request);
        if (!self)
            co_return false;
        // The reply byte count replaces Labfhzj here rather than adding to it, and an empty reply
        // still returns true.
        m_host.counters().set(QStringLiteral("Labfhzj"), r.size());
        // Up to six reply bytes; a shorter reply shows the bytes that came.
        m_host.display().set(showReply(r.bytes.left(6), HexForm::LeadingBlank));
        co_return true;
    }

private:
    OpCodeBox m_box;
};

// Channel numbers: the buttons of FraOrder "单路校准命令" put a number in the box; Comfzjz sends
// 0x1A, the number, 0x52, 0x53.
class ChannelDebug final : public DebugBoxPiece {
public:
    ChannelDebug(PanelHost &host, ChannelBox box) : DebugBoxPiece(host), m_box(std::move(box)) {}

    void build(ui::Widget *frame, ui::HBoxLayout *top, ui::VBoxLayout *below) override
    {
        buildBox(frame, top, m_box.defaultText);
        // A kind without channel buttons gets no FraOrder group.
        if (m_box.buttons.isEmpty())
            return;
        auto *order = new ui::GroupBox(QvTr::tr("单路校准命令"), frame);
        order->setObjectName(QStringLiteral("FraOrder"));
        // FraOrder is registered under Debug, so a mode change disables the whole grid while
        // reading.
        m_host.controls().add(order, Mode::Debug);
        auto *g = new ui::GridLayout(order);
        int i = 0;
        for (const ChannelButton &c : m_box.buttons) {
            auto *b = new ui::PushButton(c.caption, order);
            b->setObjectName(c.name);
            m_host.controls().add(b);
            const QString value = c.value;
            QObject::connect(b, &ui::PushButton::clicked, order,
                             [this, value] { m_host.controls().find<ui::LineEdit>(kBox)->setText(value); });
            // There are twelve buttons per row: the thirteenth (i = 12) starts row 1 at column 0.
            g->addWidget(b, i / 12, i % 12);
            ++i;
        }
        below->addWidget(order);
    }

    QCoro::Task<bool> correct() override
    {
        QPointer<ui::Widget> self(m_host.root());
        // The raw box text is kept only for the echo line shown before sending.
        const QString t = m_host.controls().find<ui::LineEdit>(kBox)->text();
        // A channel number the box does not hold whole and within the panel's channels is not sent.
        const Operand n = wholeOperand(m_host, kBox, 0, m_box.below - 1, {}, QvTr::tr("调试命令发送框:"));
        if (!n.value) {
            m_host.prompter().message(m_host.window(), Prompter::Icon::Critical, QvTr::tr("错误提示"), n.refusal);
            co_return false;
        }
        const auto addr = m_host.address();
        if (!addr)
            co_return false;
        const QByteArray op = ops({0x1A, int(*n.value), 0x52, 0x53});
        const QByteArray frame = frame::calibration(*addr, op);
        // The echo goes up before the exchange, and the reply is appended to it afterwards.
        m_host.display().set(decode::blankNumber(*addr) + QStringLiteral(" 1A  =>") + t);
        const Request request{
            .frame = frame, .discard = true, .await = m_box.single.await, .limitMs = m_box.single.limitMs, .accept = Accept::NotEmpty};
        const Reply r = co_await m_host.bus().exchange(request);
        if (!self)
            co_return false;
        // An empty reply leaves Labfhzj and the display as they are but still returns true;
        // addCount decides whether the reply size adds to Labfhzj or replaces it.
        if (!r.bytes.isEmpty()) {
            Counters &c = m_host.counters();
            c.set(QStringLiteral("Labfhzj"), (m_box.single.addCount ? c.value(QStringLiteral("Labfhzj")) : 0) + r.size());
            m_host.display().append(showReply(r.bytes.left(m_box.single.await), m_box.single.form));
        }
        co_return true;
    }

private:
    ChannelBox m_box;
};

} // namespace

// Shared by both kinds: the box itself carries no mode, while Comfzjz is registered under Debug,
// so only the debug mode enables it.
void DebugBoxPiece::buildBox(ui::Widget *frame, ui::HBoxLayout *top, const QString &defaultText)
{
    top->addWidget(new ui::Label(QvTr::tr("调试命令发送框:"), frame));
    auto *box = new ui::LineEdit(defaultText, frame);
    box->setObjectName(kBox);
    box->setMaximumWidth(110);
    m_host.controls().add(box);
    top->addWidget(box);
    auto *single = new ui::PushButton(QvTr::tr("单路校正"), frame);
    single->setObjectName(QStringLiteral("Comfzjz"));
    m_host.controls().add(single, Mode::Debug);
    top->addWidget(single);
}

std::unique_ptr<DebugBoxPiece> DebugBoxPiece::make(PanelHost &host, const DebugBox &box)
{
    if (const auto *op = std::get_if<OpCodeBox>(&box))
        return std::make_unique<OpCodeDebug>(host, *op);
    if (const auto *ch = std::get_if<ChannelBox>(&box))
        return std::make_unique<ChannelDebug>(host, *ch);
    return nullptr;
}

QCoro::Task<void> sendPhaseCodes(PanelHost &host, const PhaseSection &phase, CommandRunner &runner)
{
    QByteArray codes;
    // Manual entry needs Check_Phase to exist and be ticked; otherwise the codes come from the
    // power-factor boxes.
    auto *manual = host.controls().find<ui::CheckBox>(QStringLiteral("Check_Phase"));
    if (manual && manual->isChecked()) {
        auto *box = host.controls().find<ui::LineEdit>(kBox);
        const QString t = box ? box->text().trimmed() : QString();
        // The three bytes come from the trimmed box, two hex digits each: "1A2B3C" sends 0x1A,
        // 0x2B, 0x3C as typed, with no raise for phase A. A shorter text fails the parse and is
        // refused.
        for (int i = 0; i < 3; ++i) {
            std::uint8_t b = 0;
            if (!decode::parseHexByte(t.mid(2 * i, 2), &b)) {
                refuseCode(host);
                co_return;
            }
            codes.append(static_cast<char>(b));
        }
    } else {
        // Without exactly three power-factor boxes, the codes cannot be worked out here, so the
        // user is asked for manual entry.
        if (phase.powerFactorBoxes.size() != 3) {
            host.prompter().message(host.window(), Prompter::Icon::Information, QvTr::tr("提示"),
                                    QvTr::tr("本窗口不显示功率因数，请勾选“相位手动”并在调试命令发送框中输入三相相位码！"));
            co_return;
        }
        static const char *phases[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            auto *e = host.controls().find<ui::LineEdit>(QStringLiteral("Text3(%1)").arg(phase.powerFactorBoxes[i]));
            // A missing box counts as empty text, which val() reads as 0 before phaseCode judges
            // it.
            const QString text = e ? e->text() : QString();
            const auto code = calib::phaseCode(decode::val(text));
            // Phase A travels as its code plus one, so its even code must stay below 255.
            if (!code || (i == 0 && *code + 1 > 255)) {
                host.prompter().message(host.window(), Prompter::Icon::Critical, QvTr::tr("错误提示"),
                                        calib::phaseCodeRefusal(QLatin1String(phases[i]), text));
                co_return;
            }
            codes.append(static_cast<char>(i == 0 ? *code + 1 : *code));
        }
    }
    Command c;
    c.name = QStringLiteral("ComPhaseAngle");
    c.send = CalFrame{.op = QByteArray(1, char(0x2A)) + codes, .await = phase.await, .limitMs = phase.limitMs, .replaceText4 = true};
    co_await runner.run(c);
}

} // namespace qv::panel
