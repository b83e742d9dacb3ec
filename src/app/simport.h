#pragma once

namespace qv {
class Port;
namespace sim { class SimBus; }

// Gives the port the built-in simulated bus for "sim": `bus`, or, without one, the demonstration
// bus (one module of each panel family), made on first use and owned by the port. The
// simulator's replies come at `timeScale` (1.0 in the product).
void useSimulator(Port &port, sim::SimBus *bus = nullptr, double timeScale = 1.0);

} // namespace qv
