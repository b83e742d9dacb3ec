#pragma once

namespace qv {

// Registers every panel and has each panel, once built, carry the tools: its traffic monitor,
// trend chart and test records (idempotent).
void registerPanelsWithTools();

} // namespace qv
