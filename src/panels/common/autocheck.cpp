#include "panels/common/autocheck.h"
#include "panels/common/calibration.h"
#include "panels/common/controls.h"
#include "panels/common/decode.h"
#include "panels/common/display.h"
#include "panels/common/fields.h"
#include "panels/common/host.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTime>
#include <QVBoxLayout>

namespace qv::panel {

AutoCheck::AutoCheck(PanelHost &host, LinearPoints points, QWidget *parent) : m_host(host), m_points(std::move(points))
{
    auto *w = new QWidget(parent);
    m_widget = w;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto *h = new QHBoxLayout;
    ControlMap &controls = host.controls();
    auto frame = [&](const QString &name, const QString &title, const QString &combo, const QStringList &items, int preset) {
        auto *f = new QGroupBox(title, w);
        f->setObjectName(name);
        controls.add(f);
        auto *l = new QVBoxLayout(f);
        auto *c = new QComboBox(f);
        c->setObjectName(combo);
        c->addItems(items);
        c->setCurrentIndex(preset);
        controls.add(c);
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
    if (m_points.check == LinearPoints::ThreePhase && !m_points.phasePoints.isEmpty()) {
        auto *c = new QComboBox(w);
        c->setObjectName(QStringLiteral("Comphase"));
        c->addItems(m_points.phasePoints);
        controls.add(c);
        h->addWidget(c);
    }
    v->addLayout(h);
    v->addWidget(new QLabel(QStringLiteral(" 线性测试为自动跟踪"), w));
    if (m_points.check == LinearPoints::None)
        return;
    auto *check = new QCheckBox(QStringLiteral("执行自动检验数据"), w);
    check->setObjectName(QStringLiteral("CheAutodata"));
    controls.add(check);
    v->addWidget(check);
    auto *t5 = new QLineEdit(w);
    t5->setObjectName(QStringLiteral("Text5"));
    t5->setReadOnly(true);
    setTextColor(t5, Qt::black);
    controls.add(t5);
    v->addWidget(t5);
    QObject::connect(check, &QCheckBox::toggled, w, [this](bool on) {
        m_host.controls().get(QStringLiteral("Fravolt"))->setEnabled(on);
        m_host.controls().get(QStringLiteral("Fraline"))->setEnabled(on);
    });
}

bool AutoCheck::active() const
{
    auto *check = m_host.controls().find<QCheckBox>(QStringLiteral("CheAutodata"));
    return check && check->isChecked();
}

void AutoCheck::clearSummary()
{
    if (m_points.check == LinearPoints::None)
        return;
    if (auto *t5 = m_host.controls().find<QLineEdit>(QStringLiteral("Text5")))
        t5->clear();
}

void AutoCheck::run(const ReplyStore &store)
{
    ControlMap &controls = m_host.controls();
    for (const QString &name : {m_points.voltageRange, m_points.currentRange}) {
        auto *e = controls.find<QLineEdit>(name);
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
        auto *combo = controls.find<QComboBox>(voltage ? QStringLiteral("ComVolt") : QStringLiteral("ComCurren"));
        const double range = m_host.number(voltage ? m_points.voltageRange : m_points.currentRange);
        bool failed = false;
        for (int k = 0; k < fields.size(); ++k) {
            const Field &f = fields[k];
            const QString text = decodeField(f, store, number).text;
            const double reading = decode::val(text);
            const QString point = voltage ? calib::voltagePoint(reading, range) : calib::currentPoint(reading, range);
            combo->setCurrentIndex(combo->findText(point));
            if (!voltage)
                currents.append(text);
            // The text colour is left as it is while the check runs; a failure turns it red.
            QWidget *box = controls.get(f.boxName());
            setBoxText(box, text);
            if (!calib::withinPoint(reading, range, decode::val(point))) {
                setBoxText(box, text + QStringLiteral("超标"));
                setTextColor(box, Qt::red);
                summary += (voltage && k == 0 ? QStringLiteral("A相") : QStringList{" A相", " B相", " C相"}.value(k));
                failed = true;
            }
        }
        if (failed)
            summary += voltage ? QStringLiteral("电压超标") : QStringLiteral("电流超标");
        if (failed && !voltage)
            currentFailed = true;
    }
    controls.find<QLineEdit>(QStringLiteral("Text5"))->setText(summary);
    if (currentFailed && currents.size() == 3) {
        const QString line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" A:") + currents[0]
            + QStringLiteral(" B:") + currents[1] + QStringLiteral(" C:") + currents[2];
        Display &d = m_host.display();
        d.append(d.text().isEmpty() ? line : QLatin1Char('\n') + line);
    }
}

} // namespace qv::panel
