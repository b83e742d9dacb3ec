/*
 * Builds the linear-point frames and, unless the points are None, the CheAutodata tick with its
 * read-only summary box Text5, then checks each poll's decoded readings against those points.
 * run() picks the voltage and current point for each field into ComVolt and ComCurren, marks
 * readings outside it in red, then writes and publishes a summary. For three-phase points with
 * phase entries, runPower() then checks powers, power factor and frequency against the phase-angle
 * point and appends to that summary. The model's check state is shared: the tick's name, the
 * running flag, the verdict, the points and the held values.
 */
#include "panels/common/autocheck.h"
#include "panels/common/calibration.h"
#include "panels/common/controls.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "panels/common/fields.h"
#include "panels/common/model.h"
#include "panels/common/host.h"
#include "base/tr.h"
#include "panels/common/ui.h"
#include <QTime>
#include <cmath>
#include <optional>

namespace qv::panel {

// Each control is added to the host's ControlMap under its object name, which is how the other
// methods find it later; the frames start disabled and only the tick enables them.
AutoCheck::AutoCheck(PanelHost &host, LinearPoints points, ui::Widget *parent) : m_host(host), m_points(std::move(points))
{
    auto *w = new ui::Widget(parent);
    m_widget = w;
    auto *v = new ui::VBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto *h = new ui::HBoxLayout;
    ControlMap &controls = host.controls();
    // The combo items must match the texts calib::voltagePoint and calib::currentPoint return,
    // trailing spaces included, since run() selects them with findText; both presets are the zero
    // point.
    auto frame = [&](const QString &name, const QString &title, const QString &combo, const QStringList &items, int preset) {
        auto *f = new ui::GroupBox(title, w);
        f->setObjectName(name);
        controls.add(f);
        auto *l = new ui::VBoxLayout(f);
        auto *c = new ui::ComboBox(f);
        c->setObjectName(combo);
        c->addItems(items);
        c->setCurrentIndex(preset);
        controls.add(c);
        l->addWidget(c);
        f->setEnabled(false);
        h->addWidget(f);
    };
    frame(QStringLiteral("Fravolt"), QvTr::tr("电压线性点"), QStringLiteral("ComVolt"),
          {QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("20"), QStringLiteral("0 ")}, 3);
    frame(QStringLiteral("Fraline"), QvTr::tr("电流线性点"), QStringLiteral("ComCurren"),
          {QStringLiteral("100"), QStringLiteral("70"), QStringLiteral("50"), QStringLiteral("20"), QStringLiteral("10"),
           QStringLiteral("5   "), QStringLiteral("0")},
          6);
    // This is the same condition under which run() calls runPower().
    if (m_points.check == LinearPoints::ThreePhase && !m_points.phasePoints.isEmpty()) {
        auto *f = new ui::GroupBox(QvTr::tr("相位角测试点"), w);
        auto *l = new ui::VBoxLayout(f);
        auto *c = new ui::ComboBox(f);
        c->setObjectName(QStringLiteral("Comphase"));
        c->addItems(m_points.phasePoints);
        controls.add(c);
        l->addWidget(c);
        h->addWidget(f);
    }
    v->addLayout(h);
    v->addWidget(new ui::Label(QvTr::tr(" 线性测试为自动跟踪"), w));
    // With None, the tick and Text5 are not created; active() and clearSummary() test for None
    // before looking for them.
    if (m_points.check == LinearPoints::None)
        return;
    auto *check = new ui::CheckBox(QvTr::tr("执行自动检验数据"), w);
    check->setObjectName(QStringLiteral("CheAutodata"));
    controls.add(check);
    v->addWidget(check);
    auto *t5 = new ui::LineEdit(w);
    t5->setObjectName(QStringLiteral("Text5"));
    t5->setReadOnly(true);
    t5->setTextColor(Qt::black);
    controls.add(t5);
    v->addWidget(t5);
    m_host.model().check.control = check->objectName();
    QObject::connect(check, &ui::CheckBox::toggled, w, [this](bool on) {
        m_host.controls().get(QStringLiteral("Fravolt"))->setEnabled(on);
        m_host.controls().get(QStringLiteral("Fraline"))->setEnabled(on);
        // Hold keeps running false even while ticked, as run() does nothing for Hold.
        m_host.model().check.running = on && m_points.check != LinearPoints::Hold;
    });
}

bool AutoCheck::active() const
{
    return m_points.check != LinearPoints::None && m_host.model().input(QStringLiteral("CheAutodata")) == QLatin1String("1");
}

void AutoCheck::clearSummary()
{
    if (m_points.check == LinearPoints::None)
        return;
    if (auto *t5 = m_host.controls().find<ui::LineEdit>(QStringLiteral("Text5")))
        t5->clear();
}

void AutoCheck::run(const ReplyStore &store)
{
    if (m_points.check == LinearPoints::Hold)
        return;
    m_host.model().check.values.clear();
    ControlMap &controls = m_host.controls();
    // An empty or zero range box is set to 1 before it is read, so points and tolerances below are
    // taken against 1 rather than 0.
    for (const QString &name : {m_points.voltageRange, m_points.currentRange}) {
        auto *e = controls.find<ui::LineEdit>(name);
        if (e && (e->text().isEmpty() || decode::val(e->text()) == 0))
            e->setText(QStringLiteral("1"));
    }
    const NumberLookup number = [this](const QString &n) { return m_host.number(n); };
    QString summary;
    QStringList currents;
    bool currentFailed = false;
    for (int group = 0; group < 2; ++group) {
        const bool voltage = group == 0;
        const QList<Field> &fields = voltage ? m_points.voltages : m_points.currents;
        auto *combo = controls.find<ui::ComboBox>(voltage ? QStringLiteral("ComVolt") : QStringLiteral("ComCurren"));
        const double range = m_host.number(voltage ? m_points.voltageRange : m_points.currentRange);
        bool failed = false;
        for (int k = 0; k < fields.size(); ++k) {
            const Field &f = fields[k];
            const QString text = decodeField(f, store, number).text;
            const double reading = decode::val(text);
            const QString point = voltage ? calib::voltagePoint(reading, range) : calib::currentPoint(reading, range);
            // The combo is set once per field, so it ends on the point of the group's last field;
            // a point text not in the list gives index -1 and clears the selection.
            combo->setCurrentIndex(combo->findText(point));
            if (!voltage)
                currents.append(text);
            // The text colour is left as it is while the check runs; a failure turns it red.
            m_host.setShown(f.boxName(), text);
            // The tolerance is ±0.16% of the range, e.g. range 250 at point 100 accepts 249.6 to
            // 250.4.
            if (!calib::withinPoint(reading, range, decode::val(point))) {
                m_host.setShown(f.boxName(), text + QvTr::tr("超标"), Qt::red);
                // Only the first voltage phase has no leading space: failing A and C voltages give
                // "A相 C相电压超标"; fields past the third add no phase name.
                summary += (voltage && k == 0 ? QvTr::tr("A相") : QStringList{QvTr::tr(" A相"), QvTr::tr(" B相"), QvTr::tr(" C相")}.value(k));
                failed = true;
            }
        }
        if (failed)
            summary += voltage ? QvTr::tr("电压超标") : QvTr::tr("电流超标");
        if (failed && !voltage)
            currentFailed = true;
    }
    controls.find<ui::LineEdit>(QStringLiteral("Text5"))->setText(summary);
    publish(summary);
    // The timestamped currents are logged only for exactly three current fields, on a new line
    // unless the display is empty.
    if (currentFailed && currents.size() == 3) {
        const QString line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" A:") + currents[0]
            + QStringLiteral(" B:") + currents[1] + QStringLiteral(" C:") + currents[2];
        Display &d = m_host.display();
        d.append(d.text().isEmpty() ? line : QLatin1Char('\n') + line);
    }
    if (m_points.check == LinearPoints::ThreePhase && !m_points.phasePoints.isEmpty())
        runPower(store);
}

void AutoCheck::publish(const QString &verdict)
{
    // Each point combo the model has an input for is recorded as name=value, e.g. "ComVolt=100".
    CheckState &c = m_host.model().check;
    c.verdict = verdict.trimmed();
    c.points.clear();
    for (const QString &n : {QStringLiteral("ComVolt"), QStringLiteral("ComCurren"), QStringLiteral("Comphase")})
        if (m_host.model().hasInput(n))
            c.points << n + QLatin1Char('=') + m_host.model().input(n).trimmed();
}

namespace {
// The sign of a register's top bit and its 15-bit magnitude.
double signedMagnitude(const ReplyStore &store, int reg)
{
    // Sign and magnitude, not two's complement: hi 0x81, lo 0x00 gives -256.
    const int v = (store.hi(reg) & 0x7F) * 256 + store.lo(reg);
    return (store.hi(reg) & 0x80) ? -v : v;
}
QString signText(double v) { return v < 0 ? QStringLiteral("-") : QStringLiteral("+"); }
} // namespace

void AutoCheck::runPower(const ReplyStore &store)
{
    ControlMap &controls = m_host.controls();
    const double vr = m_host.number(m_points.voltageRange);
    const double ir = m_host.number(m_points.currentRange);
    // The combo texts are percentages, so point 50 gives 0.5.
    const double u = m_host.number(QStringLiteral("ComVolt")) / 100;
    const double i = m_host.number(QStringLiteral("ComCurren")) / 100;
    auto *t5 = controls.find<ui::LineEdit>(QStringLiteral("Text5"));
    auto name = [](int box) { return QStringLiteral("Text3(%1)").arg(box); };
    auto show = [&](int box, const QString &text) { m_host.setShown(name(box), text); };
    // Each failure appends its message to Text5 and republishes, so the verdict grows with every
    // failing quantity of the tick.
    auto fail = [&](int box, const QString &message) {
        m_host.setShown(name(box), m_host.shown(name(box)) + QvTr::tr("超标"), Qt::red);
        t5->setVisible(true);
        t5->setText(t5->text() + message);
        publish(t5->text());
    };

    // The phase-angle point from the power factor's first four characters and the reactive sign.
    const double pfRaw = signedMagnitude(store, 8);
    const QString pfHead = (signText(pfRaw) + decode::fixed4(std::abs(pfRaw) / 10000)).left(4);
    // The reactive sign separates points with equal |cos|: with "+0.7", a negative reactive picks
    // entry 6 (sin -0.7071), otherwise entry 2.
    const bool reactiveNegative = store.hi(7) & 0x80;
    struct Point {
        int entry;
        double cos, sin;
        bool upper;
    };
    std::optional<Point> point;
    if (pfHead == QLatin1String("+1.0") || pfHead == QLatin1String("+0.9"))
        point = Point{0, 1, 0, true};
    else if (pfHead == QLatin1String("+0.8"))
        point = Point{1, 0.866, 0.5, true};
    else if (pfHead == QLatin1String("+0.7"))
        point = reactiveNegative ? Point{6, 0.7071, -0.7071, true} : Point{2, 0.7071, 0.7071, true};
    else if (pfHead == QLatin1String("+0.5"))
        point = Point{3, 0.5, 0.866, true};
    else if (pfHead == QLatin1String("-0.7"))
        point = reactiveNegative ? Point{5, -0.7071, -0.7071, false} : Point{4, -0.7071, 0.7071, false};
    // An unmatched head gives entry -1, which leaves Comphase alone, and cos = sin = 0, so every
    // expected power is 0 and the power-factor band narrows to 0 itself.
    const Point p = point.value_or(Point{-1, 0, 0, false});
    if (auto *combo = controls.find<ui::ComboBox>(QStringLiteral("Comphase")); combo && p.entry >= 0 && p.entry < combo->count())
        combo->setCurrentIndex(p.entry);

    // 0.3% of three-phase full scale: 250 V and 5 A give w = 11.25 W, for totals and phases alike.
    const double w = 3 * vr * ir * 0.3 / 100;
    QList<CheckState::Value> &held = m_host.model().check.values;
    auto power = [&](int reg, int box, double factor, double expected, const QString &message, const QString &caption,
                     const QString &unit) {
        // With 250 V, 5 A and factor 3, raw 10000 reads 3750, the expected total at points 100/100
        // and cos 1.
        const double v = signedMagnitude(store, reg) * factor * vr * ir / 10000;
        show(box, signText(v) + decode::fixed4(std::abs(v)));
        const bool within = v >= expected - w && v <= expected + w;
        if (!within)
            fail(box, message);
        held.append({name(box), caption, unit, expected, w, within});
    };
    power(6, 7, 3, 3 * vr * ir * i * u * p.cos, QvTr::tr(" 有功功率超标"), QStringLiteral("P"), QStringLiteral("W"));
    power(7, 8, 3, 3 * vr * ir * i * u * p.sin, QvTr::tr(" 无功功率超标"), QStringLiteral("Q"), QStringLiteral("var"));

    const double pf = pfRaw / 10000;
    show(9, signText(pfRaw) + decode::shortest(std::abs(pf)));
    // For negative cos the multipliers swap so lo stays below hi: cos -0.7071 gives -0.70957 to
    // -0.70463.
    const double lo = p.upper ? 0.9965 * p.cos : 1.0035 * p.cos;
    const double hi = p.upper ? 1.0035 * p.cos : 0.9965 * p.cos;
    if (pf < lo || pf > hi)
        fail(9, QvTr::tr(" 功率因数超标"));
    held.append({name(9), QStringLiteral("cosφ"), QString(), p.cos, std::abs(hi - lo) / 2, pf >= lo && pf <= hi});

    const double f = (store.hi(9) * 256 + store.lo(9)) / 1000.0;
    show(10, decode::shortest(f));
    // Frequency, read in thousandths, is flagged only when Text3(1) exists and does not show "0";
    // it is not added to Text5, the verdict or the held values.
    if (controls.get(name(1)) && m_host.shown(name(1)) != QLatin1String("0") && (f < 49 || f > 61))
        m_host.setShown(name(10), m_host.shown(name(10)) + QvTr::tr("不正常"), Qt::red);

    const QStringList phases{QvTr::tr(" Pa有功功率超标"), QvTr::tr(" Pb有功功率超标"), QvTr::tr(" Pc有功功率超标")};
    for (int k = 0; k < 3; ++k)
        power(14 + k, 12 + k, 1, vr * ir * i * u * p.cos, phases[k], QStringLiteral("P%1").arg(QLatin1Char('a' + k)),
              QStringLiteral("W"));
}

} // namespace qv::panel
