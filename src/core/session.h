#pragma once
#include <QObject>
#include <QString>

namespace qv {

// The shared state every window reads, by the names operators and the manuals use.
class Session : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    int SelectedIndex = 0;        // 1-based row last clicked in the module list, 0 = none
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
};

} // namespace qv
