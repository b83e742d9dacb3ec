#include "sim/models.h"

namespace qv::sim {

// AC acquisition modules: filled in with their live registers by the AC family.
std::unique_ptr<Module> makeAcModule(std::uint8_t, const QString &, Block)
{
    return nullptr;
}

} // namespace qv::sim
