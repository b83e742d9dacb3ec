#pragma once
#include <QObject>
#include <QString>

namespace qv {
class Session;

// `SelectedIndex` reads and writes like a plain integer; every change is announced by the
// session (selectedIndexChanged), so the module list always shows what is selected.
class SelectionIndex {
public:
    explicit SelectionIndex(Session *owner) : m_owner(owner) {}
    SelectionIndex(const SelectionIndex &) = delete;
    SelectionIndex &operator=(const SelectionIndex &other) { return *this = static_cast<int>(other); }
    SelectionIndex &operator=(int value);
    operator int() const { return m_value; }

private:
    Session *m_owner;
    int m_value = 0;
};

// The shared state every window reads, by the names operators and the manuals use.
class Session : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    SelectionIndex SelectedIndex{this}; // 1-based row selected in the module list, 0 = none
    QString modAddress;           // decimal bus address of the selected module
    QString CurrentModel;         // model code of the selected module
    // Rated ranges of the module the scan found last (or the last range write). Held as
    // unsigned 16-bit values 0..65535 so that ranges of 32768 and above survive.
    int Voltage = 0;
    int Current = 0;
    int BatteryScan = 0;          // 1: scan battery monitors (identity block at 0x0203)
    int UPProduct = 0;            // 1: extended register block (identity at 0x00F0)
    QString ScanStartAddress = QStringLiteral("0");
    QString ScanEndAddress = QStringLiteral("250");
    int ParityCode = 0;           // 0 none, 1 odd, 2 even, 3 mark, 4 space

    // Identity and option registers move 0x00A0 higher on the extended block.
    int identityBase() const { return UPProduct == 1 ? 0x00F0 : 0x0050; }

signals:
    void selectedIndexChanged(int index);
};

inline SelectionIndex &SelectionIndex::operator=(int value)
{
    if (value != m_value) {
        m_value = value;
        emit m_owner->selectedIndexChanged(value);
    }
    return *this;
}

} // namespace qv
