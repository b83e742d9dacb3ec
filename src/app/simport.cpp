/*
 * Gives the port a factory that makes a new simulated link on each call, with every link on one
 * bus: the given one, or a demonstration bus made lazily.
 */
#include "app/simport.h"
#include "core/port.h"
#include "sim/simbus.h"
#include "sim/simlink.h"
#include <QPointer>

namespace qv {

void useSimulator(Port &port, sim::SimBus *bus, double timeScale)
{
    QPointer<sim::SimBus> chosen(bus);
    const bool demo = !bus;
    Port *owner = &port;
    port.setSimulator([chosen, demo, owner, timeScale]() mutable -> std::unique_ptr<Link> {
        // The QPointer turns null if the demo bus is destroyed, so the next link then builds a new
        // one.
        if (demo && !chosen) {
            auto *demo = new sim::SimBus(owner);
            demo->setLatency(10);
            sim::populateDemo(*demo);
            chosen = demo;
        }
        auto link = std::make_unique<sim::SimLink>(chosen);
        link->setTimeScale(timeScale);
        return link;
    });
}

} // namespace qv
