#include "core/modulelist.h"

namespace qv {

int ModuleList::indexOfAddress(int address) const
{
    for (int i = 0; i < count(); ++i)
        if (m_modules[i].address == address)
            return i;
    return -1;
}

void ModuleList::clear()
{
    m_modules.clear();
    emit cleared();
}

void ModuleList::add(const FoundModule &module)
{
    m_modules.append(module);
    emit added(count() - 1);
}

void ModuleList::setScanning(bool scanning)
{
    if (scanning == m_scanning)
        return;
    m_scanning = scanning;
    emit scanningChanged(scanning);
}

void ModuleList::setSummary(const QString &text)
{
    m_summary = text;
    emit summaryChanged(text);
}

} // namespace qv
