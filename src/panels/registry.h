#pragma once

namespace qv {

// Registers every built panel family with the dispatch (called once at start-up).
void registerAllPanels();

// One per family file.
void registerAcPanels();

} // namespace qv
