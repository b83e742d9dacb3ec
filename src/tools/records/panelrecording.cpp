#include "tools/records/panelrecording.h"
#include "core/prompter.h"
#include "core/session.h"
#include "panels/common/controls.h"
#include "panels/common/panel.h"
#include "base/tr.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QSysInfo>
#include <QToolButton>
#include <algorithm>
#include <memory>

namespace qv::tools::records {

namespace {

SessionHeader headerOf(panel::Panel &p)
{
    SessionHeader h;
    h.started = QDateTime::currentDateTimeUtc();
    h.panel = p.panelName();
    h.model = p.session().CurrentModel;
    h.address = p.session().modAddress.toInt();
    h.port = p.bus().link() ? p.bus().link()->description() : QString();
    h.host = QSysInfo::machineHostName();
    return h;
}

// A tick's own reads: function 0x03 (nothing written counts as a failed read).
bool pollRead(const ExchangeRecord &r) { return r.request.size() < 2 || quint8(r.request.at(1)) == 0x03; }

QString outcome(const ExchangeRecord &r)
{
    if (r.broadcast)
        return QvTr::tr("广播");
    Reply reply;
    reply.failure = r.failure;
    reply.exceptionCode = r.exceptionCode;
    return reply.describe();
}

// The entry of a command that sent nothing.
ExchangeRecord silentRecord(qint64 ms)
{
    ExchangeRecord r;
    r.startedMs = ms;
    return r;
}

} // namespace

PanelRecording::PanelRecording(panel::Panel &panel, const Target &target)
    : QObject(&panel), m_panel(panel), m_recorder(target, headerOf(panel))
{
    setObjectName(QStringLiteral("qvRecording"));
    m_links << connect(&panel.bus(), &Bus::exchanged, this, &PanelRecording::onExchanged)
            << connect(&panel, &panel::Panel::tickFinished, this, &PanelRecording::onTickFinished)
            << connect(&panel, &panel::Panel::commandFinished, this, &PanelRecording::onCommandFinished);
    connect(&m_recorder, &Recorder::failed, this, [this](const QString &message) {
        detach();
        emit failed(message);
    });
    connect(&m_recorder, &Recorder::finished, this, &PanelRecording::finished);
}

PanelRecording::~PanelRecording() { stop(); }

void PanelRecording::detach()
{
    for (const QMetaObject::Connection &c : std::as_const(m_links))
        disconnect(c);
    m_links.clear();
}

void PanelRecording::stop()
{
    detach();
    // Still writing what it collected, it is no longer the panel's recording.
    setObjectName(QString());
    for (const Silent &c : std::as_const(m_silent))
        addCommand(c.name, silentRecord(c.ms));
    m_silent.clear();
    // What no command claimed: the window's own, or a tick's own when one still runs.
    for (const Held &h : std::as_const(m_unclaimed))
        addCommand(h.inTick ? tickOrigin() : m_panel.panelName(), h.record);
    m_unclaimed.clear();
    m_recorder.stop();
}

void PanelRecording::onExchanged(const ExchangeRecord &r)
{
    const bool inTick = m_panel.tickRunning();
    if (inTick && pollRead(r)) {
        ++m_tickReads;
        m_tickBad = m_tickBad || !r.ok();
        return;
    }
    m_unclaimed.append({r, inTick});
}

void PanelRecording::onTickFinished()
{
    ++m_ticks;
    if (!m_unclaimed.isEmpty() && !m_silent.isEmpty()) {
        // What the tick sent on behalf of the command that raised it.
        const Silent c = m_silent.takeLast();
        for (const Held &h : std::as_const(m_unclaimed))
            addCommand(c.name, h.record);
        m_unclaimed.clear();
    }
    // A command that a whole tick followed without sending anything acted on the window alone.
    while (!m_silent.isEmpty() && m_silent.first().tick < m_ticks - 1) {
        addCommand(m_silent.first().name, silentRecord(m_silent.first().ms));
        m_silent.removeFirst();
    }
    const bool good = m_tickReads > 0 && !m_tickBad;
    m_tickReads = 0;
    m_tickBad = false;
    if (!good)
        return;
    ++m_goodTicks;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const auto &boxes = m_panel.valueBoxes();
    QStringList arrays = boxes.keys();
    std::sort(arrays.begin(), arrays.end());
    for (const QString &a : std::as_const(arrays))
        for (QWidget *w : boxes.value(a))
            if (w)
                m_recorder.add({.ms = now, .kind = Entry::Kind::Poll, .name = w->objectName(), .value = panel::boxText(w)});
    const auto &linear = m_panel.description().linear;
    if (!linear || linear->check == panel::LinearPoints::None || linear->check == panel::LinearPoints::Hold)
        return;
    auto *check = m_panel.find<QCheckBox>(QStringLiteral("CheAutodata"));
    auto *summary = m_panel.find<QLineEdit>(QStringLiteral("Text5"));
    if (!check || !check->isChecked() || !summary)
        return;
    const QString verdict = summary->text().trimmed();
    QStringList points;
    for (const QString &n : {QStringLiteral("ComVolt"), QStringLiteral("ComCurren"), QStringLiteral("Comphase")})
        if (auto *c = m_panel.find<QComboBox>(n))
            points << n + QLatin1Char('=') + c->currentText().trimmed();
    m_recorder.add({.ms = now,
                    .kind = Entry::Kind::Check,
                    .name = QStringLiteral("CheAutodata"),
                    .value = points.join(QLatin1Char(' ')),
                    .verdict = verdict.isEmpty() ? QvTr::tr("合格") : verdict});
}

void PanelRecording::onCommandFinished(const QString &name)
{
    if (m_unclaimed.isEmpty()) {
        m_silent.append({name, QDateTime::currentMSecsSinceEpoch(), m_ticks});
        return;
    }
    for (const Held &h : std::as_const(m_unclaimed))
        addCommand(name, h.record);
    m_unclaimed.clear();
}

void PanelRecording::addCommand(const QString &name, const ExchangeRecord &r)
{
    m_recorder.add({.ms = r.startedMs,
                    .kind = Entry::Kind::Command,
                    .name = name,
                    .request = r.request,
                    .reply = r.reply,
                    .verdict = r.request.isEmpty() && r.failure == Failure::None ? QString() : outcome(r)});
}

void attachRecords(panel::Panel &p)
{
    auto *b = new QToolButton(&p);
    b->setObjectName(QStringLiteral("qvRecord"));
    b->setText(QvTr::tr("记录"));
    b->setCheckable(true);
    const QString idle = QvTr::tr("把成功轮询的数值、发送的命令及应答、自动检验的结论记入测试记录");
    b->setToolTip(idle);
    p.toolStrip()->addWidget(b);
    const auto current = std::make_shared<QPointer<PanelRecording>>();
    // Off, the session still writes what it collected: the recording lives until that is done,
    // and a failure on the way is told all the same.
    auto off = [b, current, idle] {
        const QSignalBlocker block(b);
        b->setChecked(false);
        b->setToolTip(idle);
        if (PanelRecording *r = current->data())
            r->stop();
        *current = nullptr;
    };
    QObject::connect(b, &QToolButton::toggled, &p, [&p, b, current, off](bool on) {
        if (!on) {
            off();
            return;
        }
        QString why;
        const auto target = Target::fromSettings(&why);
        if (!target) {
            off();
            p.prompter().message(&p, Prompter::Icon::Warning, QvTr::tr("测试记录"),
                                 QvTr::tr("测试记录的数据库设置有误：%1").arg(why));
            return;
        }
        auto *r = new PanelRecording(p, *target);
        *current = r;
        b->setToolTip(QvTr::tr("正在记录到 %1").arg(target->shown()));
        QObject::connect(&r->recorder(), &Recorder::opened, b, [b, r, current, shown = target->shown()](qint64 id) {
            if (current->data() == r)
                b->setToolTip(QvTr::tr("正在记录到 %1（会话 %2）").arg(shown).arg(id));
        });
        QObject::connect(r, &PanelRecording::finished, r, &QObject::deleteLater);
        QObject::connect(r, &PanelRecording::failed, &p, [&p, r, current, off](const QString &message) {
            if (current->data() == r)
                off();
            r->deleteLater();
            p.prompter().message(&p, Prompter::Icon::Warning, QvTr::tr("测试记录"), message);
        });
    });
}

} // namespace qv::tools::records
