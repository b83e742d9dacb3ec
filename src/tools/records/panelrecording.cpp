#include "tools/records/panelrecording.h"
#include "core/prompter.h"
#include "panels/common/calibration.h"
#include "panels/common/decode.h"
#include "panels/common/model.h"
#include "panels/common/panel.h"
#include "base/tr.h"
#include <QAbstractButton>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QSysInfo>
#include <QtGlobal>
#include <QToolButton>
#include <memory>

namespace qv::tools::records {

namespace {

SessionHeader headerOf(const panel::PanelModel &m, const Bus &bus)
{
    SessionHeader h;
    h.started = QDateTime::currentDateTimeUtc();
    h.panel = m.name;
    h.title = m.title;
    h.model = m.module.model;
    h.address = m.module.address ? *m.module.address : m.module.addressText.toInt();
    h.port = bus.link() ? bus.link()->description() : QString();
    h.host = QSysInfo::machineHostName();
    h.user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    h.voltage = m.module.voltage;
    h.current = m.module.current;
    return h;
}

QString outcome(const ExchangeRecord &r) { return r.broadcast ? QvTr::tr("广播") : failureText(r.failure, r.exceptionCode); }

} // namespace

CheckPlan checkPlan(const panel::Panel &p)
{
    CheckPlan plan;
    const auto &linear = p.description().linear;
    if (!linear || (linear->check != panel::LinearPoints::Ac && linear->check != panel::LinearPoints::ThreePhase))
        return plan;
    // The three-phase check reads every power meter's reply as phases A, B, C, whatever the
    // captions of the boxes it writes into.
    const bool phases = linear->check == panel::LinearPoints::ThreePhase;
    const auto caption = [phases](QChar quantity, qsizetype k) {
        return phases && k < 3 ? QString(quantity) + QLatin1Char('a' + int(k)) : QString();
    };
    for (qsizetype k = 0; k < linear->voltages.size(); ++k)
        plan.values.append({linear->voltages[k].boxName(), linear->voltageRange, true, caption(QLatin1Char('U'), k),
                            phases ? QStringLiteral("V") : QString()});
    for (qsizetype k = 0; k < linear->currents.size(); ++k)
        plan.values.append({linear->currents[k].boxName(), linear->currentRange, false, caption(QLatin1Char('I'), k),
                            phases ? QStringLiteral("A") : QString()});
    return plan;
}

PanelRecording::PanelRecording(panel::PanelModel &model, Bus &bus, const Target &target, CheckPlan plan)
    : QObject(&model), m_model(model), m_recorder(target, headerOf(model, bus)), m_plan(std::move(plan))
{
    setObjectName(QStringLiteral("qvRecording"));
    m_links << connect(&bus, &Bus::exchanged, this, &PanelRecording::onExchanged)
            << connect(&model, &panel::PanelModel::tickFinished, this, &PanelRecording::onTickFinished)
            << connect(&model, &panel::PanelModel::commandFinished, this, &PanelRecording::onCommandFinished);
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
    flushSilent(true);
    m_recorder.stop();
}

void PanelRecording::onExchanged(const ExchangeRecord &r)
{
    if (r.poll) {
        ++m_tickReads;
        m_tickBad = m_tickBad || !r.ok();
        return;
    }
    const QString name = r.origin.isEmpty() ? m_model.name : r.origin;
    m_sent.insert(name);
    // What a tick sends for a command that raised a flag is that command's entry.
    m_silent.removeIf([&](const Silent &s) { return s.name == name; });
    addCommand(name, r);
}

void PanelRecording::flushSilent(bool all)
{
    while (!m_silent.isEmpty() && (all || m_silent.first().tick < m_ticks - 1)) {
        ExchangeRecord silent;
        silent.startedMs = m_silent.first().ms;
        addCommand(m_silent.first().name, silent);
        m_silent.removeFirst();
    }
}

void PanelRecording::onTickFinished(bool good)
{
    ++m_ticks;
    flushSilent(false);
    good = good && m_tickReads > 0 && !m_tickBad;
    m_tickReads = 0;
    m_tickBad = false;
    if (!good)
        return;
    ++m_goodTicks;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const panel::Reading &r : m_model.readings())
        m_recorder.add({.ms = now,
                        .kind = Entry::Kind::Poll,
                        .name = r.name,
                        .value = r.text,
                        .caption = r.caption,
                        .unit = r.unit,
                        .number = r.hasNumber() ? std::optional<double>(r.number) : std::nullopt});
    const panel::CheckState &check = m_model.check;
    if (!check.running)
        return;
    addPoints(now);
    m_recorder.add({.ms = now,
                    .kind = Entry::Kind::Check,
                    .name = check.control,
                    .value = check.points.join(QLatin1Char(' ')),
                    .verdict = check.verdict.isEmpty() ? QvTr::tr("合格") : check.verdict,
                    .passed = check.verdict.isEmpty()});
}

void PanelRecording::addPoints(qint64 ms)
{
    // Each value held against the point its share of the range selects, as the check does.
    for (const CheckPlan::Value &v : std::as_const(m_plan.values)) {
        const int at = m_model.readingIndex(v.name);
        if (at < 0)
            continue;
        const panel::Reading &r = m_model.reading(at);
        double range = m_model.hasInput(v.range) ? decode::val(m_model.input(v.range)) : 0;
        if (range == 0)
            range = v.voltage ? m_model.module.voltage : m_model.module.current;
        if (range == 0)
            range = 1;
        const double measured = decode::val(r.text);
        const double percent = decode::val(v.voltage ? calib::voltagePoint(measured, range) : calib::currentPoint(measured, range));
        const bool passed = calib::withinPoint(measured, range, percent);
        m_recorder.add({.ms = ms,
                        .kind = Entry::Kind::Point,
                        .name = r.name,
                        .value = r.text,
                        .verdict = passed ? QvTr::tr("合格") : QvTr::tr("超标"),
                        .caption = v.caption.isEmpty() ? r.caption : v.caption,
                        .unit = v.caption.isEmpty() ? r.unit : v.unit,
                        .number = measured,
                        .reference = range * percent / 100,
                        .tolerance = range * 0.16 / 100,
                        .passed = passed});
    }
    // And the values the check worked out references for itself.
    for (const panel::CheckState::Value &v : std::as_const(m_model.check.values)) {
        const int at = m_model.readingIndex(v.name);
        if (at < 0)
            continue;
        const panel::Reading &r = m_model.reading(at);
        m_recorder.add({.ms = ms,
                        .kind = Entry::Kind::Point,
                        .name = r.name,
                        .value = r.text,
                        .verdict = v.passed ? QvTr::tr("合格") : QvTr::tr("超标"),
                        .caption = v.caption.isEmpty() ? r.caption : v.caption,
                        .unit = v.caption.isEmpty() ? r.unit : v.unit,
                        .number = r.hasNumber() ? std::optional<double>(r.number) : std::optional<double>(decode::val(r.text)),
                        .reference = v.reference,
                        .tolerance = v.tolerance,
                        .passed = v.passed});
    }
}

void PanelRecording::onCommandFinished(const QString &name)
{
    // A command that only acted on the window (or raised a flag a later tick serves under its
    // name) is recorded by its name alone.
    if (m_sent.remove(name))
        return;
    m_silent.append({name, QDateTime::currentMSecsSinceEpoch(), m_ticks});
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
    auto *b = new QToolButton(p.window());
    b->setObjectName(QStringLiteral("qvRecord"));
    b->setText(QvTr::tr("记录"));
    b->setCheckable(true);
    // On, it says so plainly: its caption, a red face, and where the records go beside it.
    b->setStyleSheet(QStringLiteral("QToolButton:checked { color: white; background: #c00000; border-radius: 3px; padding: 1px 6px; }"));
    const QString idle = QvTr::tr("把成功轮询的数值、发送的命令及应答、自动检验的结论记入测试记录");
    b->setToolTip(idle);
    auto *where = new QLabel(p.window());
    where->setObjectName(QStringLiteral("qvRecordTarget"));
    where->hide();
    p.toolStrip()->addWidget(where);
    p.toolStrip()->addWidget(b);
    const auto current = std::make_shared<QPointer<PanelRecording>>();
    // Off, the session still writes what it collected: the recording lives until that is done,
    // and a failure on the way is told all the same.
    auto off = [b, where, current, idle] {
        const QSignalBlocker block(b);
        b->setChecked(false);
        b->setText(QvTr::tr("记录"));
        b->setToolTip(idle);
        where->hide();
        if (PanelRecording *r = current->data())
            r->stop();
        *current = nullptr;
    };
    QObject::connect(b, &QToolButton::toggled, &p, [&p, b, where, current, off](bool on) {
        if (!on) {
            off();
            return;
        }
        QString why;
        const auto target = Target::fromSettings(&why);
        if (!target) {
            off();
            p.prompter().message(p.window(), Prompter::Icon::Warning, QvTr::tr("测试记录"),
                                 QvTr::tr("测试记录的数据库设置有误：%1").arg(why));
            return;
        }
        auto *r = new PanelRecording(p.model(), p.bus(), *target, checkPlan(p));
        *current = r;
        b->setText(QvTr::tr("记录中"));
        b->setToolTip(QvTr::tr("正在记录到 %1").arg(target->shown()));
        const QString into = QvTr::tr("记录到 %1").arg(target->shown());
        where->setText(where->fontMetrics().elidedText(into, Qt::ElideMiddle, 320));
        where->setToolTip(into);
        where->show();
        QObject::connect(&r->recorder(), &Recorder::opened, b, [b, r, current, shown = target->shown()](qint64 id) {
            if (current->data() == r)
                b->setToolTip(QvTr::tr("正在记录到 %1（会话 %2）").arg(shown).arg(id));
        });
        QObject::connect(r, &PanelRecording::finished, r, &QObject::deleteLater);
        QObject::connect(r, &PanelRecording::failed, &p, [&p, r, current, off](const QString &message) {
            if (current->data() == r)
                off();
            r->deleteLater();
            p.prompter().message(p.window(), Prompter::Icon::Warning, QvTr::tr("测试记录"), message);
        });
    });
}

} // namespace qv::tools::records
