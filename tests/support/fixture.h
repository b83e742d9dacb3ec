#pragma once
#include "core/context.h"
#include "core/modulelist.h"
#include "core/port.h"
#include "core/session.h"
#include "bus/bus.h"
#include "scriptedprompter.h"
#include "sim/simbus.h"
#include <functional>
#include <memory>

namespace qv::test {

// Everything a window needs, on an in-process simulated bus running 100x faster than real time
// (time limits, pauses and the simulator's latency are all scaled by `scale`).
struct SimFixture {
    explicit SimFixture(double scale = 0.01);
    ~SimFixture();

    sim::Module *add(int address, const QString &model, sim::Block block = sim::Block::Standard);

    sim::SimBus sim;
    Session session;
    Bus bus;
    Port port{&bus};
    ScriptedPrompter prompter;
    ModuleList modules;
    Context ctx;
};

// Runs the event loop until pred() holds or timeoutMs (real time) passes; returns pred().
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000);

// Runs `action` (a click) once the bus is free and tells whether it sent nothing. On an open port
// a request asked for on a free bus takes its turn at once, and the bus counts every exchange it
// starts: the count right after the action tells, without waiting for a time to pass. False also
// when the port is closed or the bus stays busy.
bool sendsNothing(Bus &bus, const std::function<void()> &action);

// The tool's settings (organisation "Velmora", application "QV Bench") kept in `dir` instead of
// the user's own.
void keepSettingsIn(const QString &dir);

// Finds a pseudo-terminal-capable qvsim and the source tree from the environment CTest sets.
QString qvsimPath();
QString qvbenchPath();
QString sourceDir();

} // namespace qv::test
