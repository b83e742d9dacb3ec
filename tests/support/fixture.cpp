/*
 * Builds an in-process simulated bus and wires the session, bus, port, prompter and module list
 * into one Context for the windows under test. The free functions pump the Qt event loop while a
 * test waits, count bus exchanges to prove that an action sent nothing, and read tool paths and
 * the settings location from the environment. Context holds pointers into the fixture, so the
 * fixture must outlive every window that uses ctx.
 */
#include "fixture.h"
#include "app/simport.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QThread>

namespace qv::test {

SimFixture::SimFixture(double scale)
{
    sim.setLatency(2);
    bus.setTimeScale(scale);
    // Passing the same scale to both the bus and the simulator keeps their timings in proportion.
    useSimulator(port, &sim, scale);
    port.select(Port::simName());
    ctx.session = &session;
    ctx.bus = &bus;
    ctx.port = &port;
    ctx.prompter = &prompter;
    ctx.modules = &modules;
}

SimFixture::~SimFixture()
{
    // Let exchanges still waiting finish before the bus goes.
    waitUntil([this] { return !bus.busy(); }, 2000);
    // The link is detached before the members are destroyed.
    bus.setLink(nullptr);
    // This flushes any deleteLater() still queued, so those objects are deleted while the bus and
    // the simulator still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

sim::Module *SimFixture::add(int address, const QString &model, sim::Block block)
{
    return sim.add(sim::makeModule(static_cast<std::uint8_t>(address), model, block));
}

bool waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    QDeadlineTimer dl(timeoutMs);
    while (!pred()) {
        // pred() is checked once more after expiry, so a change that arrived during the last wait
        // still counts.
        if (dl.hasExpired())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Deferred deletes are not delivered by processEvents outside a running loop, so they are
        // sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

bool sendsNothing(Bus &bus, const std::function<void()> &action)
{
    // Waiting for a free bus first keeps an exchange already in flight from being counted against
    // the action.
    if (!bus.isOpen() || !waitUntil([&] { return !bus.busy(); }))
        return false;
    const quint64 before = bus.exchanges();
    action();
    return bus.exchanges() == before && !bus.busy();
}

QString qvsimPath() { return qEnvironmentVariable("QVSIM"); }
QString qvbenchPath() { return qEnvironmentVariable("QVBENCH"); }
QString sourceDir() { return qEnvironmentVariable("QV_SOURCE_DIR"); }

void keepSettingsIn(const QString &dir)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("QV Bench"));
    // Both formats are redirected, so QSettings writes into dir whichever format is chosen.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
}

} // namespace qv::test
