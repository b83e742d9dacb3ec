#pragma once
#include "sim/module.h"
#include <memory>

namespace qv::sim {

// Family models. Each returns nullptr when the model code is not one of its family's.
std::unique_ptr<Module> makeAcModule(std::uint8_t address, const QString &model, Block block);

} // namespace qv::sim
