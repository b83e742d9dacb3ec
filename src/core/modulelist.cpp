/*
 * Holds the modules a scan found and the scan's state, and reports each change by a signal so a
 * view can follow. add() appends and reports the new index, amend() edits one entry in place and
 * rebuilds its row texts, and clear() empties the list and then resets the summary.
 */
#include "core/modulelist.h"

namespace qv {

QString addressText(int address)
{
    return QStringLiteral("%1(0%2H)").arg(address).arg(QString::number(address, 16).toUpper());
}

QStringList scanRow(int address, const QString &model, int voltage, int current)
{
    return {addressText(address), model, QStringLiteral(" %1V").arg(voltage), QStringLiteral(" %1A").arg(current)};
}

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
    // The summary is reset after cleared() is emitted, and summaryChanged is sent only when there
    // was a summary to reset.
    if (!m_summary.isEmpty())
        setSummary(QString());
}

bool ModuleList::amend(int address, const std::function<void(FoundModule &)> &change)
{
    const int index = indexOfAddress(address);
    if (index < 0)
        return false;
    FoundModule &m = m_modules[index];
    change(m);
    // The row is rebuilt from the edited fields, so a new address shows in the first column.
    m.row = scanRow(m.address, m.model, m.voltage, m.current);
    emit changed(index);
    return true;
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
