#pragma once
#include "sim/module.h"
#include <memory>

namespace qv::sim {

// Family models. Each returns nullptr when the model code is not one of its family's.
std::unique_ptr<Module> makeAcModule(std::uint8_t address, const QString &model, Block block);

// AC acquisition modules keep their readings moving a few counts; tests that need exact values
// stop that and write the registers themselves. False when the module is not an AC module.
bool setAcLive(Module *module, bool live);

} // namespace qv::sim
