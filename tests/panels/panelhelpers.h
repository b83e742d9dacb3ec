#pragma once
// Helpers for the panel tests: open a module's panel through the test action, run ticks, set
// registers, read controls by name.
#include "panels/common/counters.h"
#include "app/testaction.h"
#include "bus/crc.h"
#include "fixture.h"
#include "panels/common/panel.h"
#include "sim/models.h"
#include "panels/common/ui.h"
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotask.h>

namespace qv::test {

// A module, a main window and the panel the test action opened for it.
struct PanelRig {
    explicit PanelRig(const QString &model, int address = 1, int voltage = 250, int current = 5)
    {
        module = f.add(address, model);
        module->setLive(false);
        f.ctx.mainWindow = &main;
        f.session.SelectedIndex = 1;
        f.session.modAddress = QString::number(address);
        f.session.CurrentModel = model;
        f.session.Voltage = voltage;
        f.session.Current = current;
    }
    ~PanelRig()
    {
        delete p.data();
        // Exchanges the window left behind end before the bus goes (see ~SimFixture).
        waitUntil([this] { return !f.bus.busy(); });
    }
    panel::Panel *open()
    {
        p = qobject_cast<panel::Panel *>(runTestAction(f.ctx));
        return p;
    }
    // Opens and stops the timers, so each tick is the test's own.
    panel::Panel *openHeld()
    {
        open();
        if (p)
            p->holdTimers();
        return p;
    }
    // One tick of the test's own, after any tick the timer had started.
    void tick()
    {
        waitUntil([this] { return !p->tickRunning(); });
        QCoro::waitFor(p->pollOnce());
    }
    // Debug mode, once a tick the timer had started is over.
    void debugMode()
    {
        click(QStringLiteral("Option1"));
        waitUntil([this] { return !p->tickRunning(); });
    }
    void regs(const QList<std::pair<int, int>> &values)
    {
        for (auto [r, v] : values)
            module->setReg(r, static_cast<std::uint16_t>(v));
    }
    QString text(const QString &name) const
    {
        ui::Widget *w = p->control(name);
        if (auto *e = qobject_cast<ui::LineEdit *>(w))
            return e->text();
        if (auto *l = qobject_cast<ui::Label *>(w))
            return l->text();
        if (auto *b = qobject_cast<ui::AbstractButton *>(w))
            return b->text();
        if (auto *c = qobject_cast<ui::ComboBox *>(w))
            return c->currentText();
        return {};
    }
    QString box(int i) const { return p->box(i) ? p->box(i)->text() : QStringLiteral("<none>"); }
    QColor boxColor(int i) const { return panel::textColor(p->box(i)); }
    bool enabled(const QString &name) const { return p->control(name) && p->control(name)->isEnabled(); }
    void click(const QString &name)
    {
        auto *b = qobject_cast<ui::AbstractButton *>(p->control(name));
        QVERIFY2(b, qPrintable(name));
        QVERIFY2(b->isEnabled(), qPrintable(name + QStringLiteral(" is disabled")));
        b->click();
    }
    // Clicks a button that must send nothing now (see sendsNothing).
    bool clickSendsNothing(const QString &name)
    {
        return sendsNothing(f.bus, [&] { click(name); });
    }
    // Clicks a command button and waits until its exchange is done.
    bool command(const QString &name, int timeoutMs = 5000)
    {
        QSignalSpy spy(p.data(), &panel::Panel::commandFinished);
        click(name);
        return spy.count() > 0 || spy.wait(timeoutMs);
    }
    QByteArray lastCalibration() const
    {
        return module->calibrationLog().isEmpty() ? QByteArray() : module->calibrationLog().last();
    }

    SimFixture f;
    QWidget main;
    sim::Module *module = nullptr;
    QPointer<panel::Panel> p;
};

inline QByteArray bytes(const char *hex) { return QByteArray::fromHex(hex); }

// The frames the window sends that are not poll reads, as the tool writes them (CRC included),
// from the moment this is made until it goes.
struct SentCommands {
    explicit SentCommands(PanelRig &rig)
    {
        m_connection = QObject::connect(&rig.f.bus, &Bus::exchangeStarted, &rig.f.bus, [this](const Request &r) {
            if (r.frame.size() < 2 || r.frame[1] != char(0x03))
                frames.append(r.frame);
        });
    }
    ~SentCommands() { QObject::disconnect(m_connection); }
    SentCommands(const SentCommands &) = delete;
    SentCommands &operator=(const SentCommands &) = delete;
    QList<QByteArray> frames;

private:
    QMetaObject::Connection m_connection;
};

// The block the simulated module answers a 0xCE operation with: the request (address, 0xCE and
// the operation bytes) echoed, then filler counting up from the next position, cut to `length`.
inline QByteArray ceReply(const QByteArray &request, int length)
{
    QByteArray r = request.left(length);
    while (r.size() < length)
        r.append(char(r.size()));
    return r;
}
inline QByteArray ceReply(int address, const QByteArray &op, int length)
{
    return ceReply(QByteArray(1, char(address)) + char(0xCE) + op, length);
}

// Types into a box or picks a combo's entry by its text.
inline void setText(PanelRig &rig, const QString &name, const QString &text)
{
    if (rig.p->model().readingIndex(name) >= 0)
        return rig.p->setShown(name, text);
    ui::Widget *w = rig.p->control(name);
    if (auto *c = qobject_cast<ui::ComboBox *>(w))
        c->setCurrentText(text);
    else if (auto *e = qobject_cast<ui::LineEdit *>(w))
        e->setText(text);
    else
        QFAIL(qPrintable(name));
}

// The operator's steps before a command: "Name=text" sets a box or combo, "tick" runs a poll
// tick, "Name" clicks a button or option.
inline void prepare(PanelRig &rig, const QStringList &steps)
{
    for (const QString &s : steps) {
        const int eq = s.indexOf(QLatin1Char('='));
        if (s == QLatin1String("tick"))
            rig.tick();
        else if (eq < 0)
            rig.click(s);
        else
            setText(rig, s.left(eq), s.mid(eq + 1));
    }
}

} // namespace qv::test
