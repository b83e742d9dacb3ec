#pragma once
#include "core/context.h"
#include <QWidget>

class QComboBox;
class QLabel;
class QRadioButton;

namespace qv {

// The serial settings dialog: port, baud rate, parity, data bits, stop bits and flow control.
// OK applies the choice to the port, writes it to the per-user settings store and shows the
// search dialog with the new port and baud rate.
class FrmProper : public QWidget {
    Q_OBJECT
public:
    explicit FrmProper(Context &ctx, QWidget *parent = nullptr);

    // The port spec the port combo stands for ("Com3", a device path, "sim").
    QString chosenPort() const;
    int flow() const { return m_flow; }

    // The store the dialog writes to: section "Properties" of the application's settings.
    static QString settingsGroup() { return QStringLiteral("Properties"); }

private:
    void preselect();
    void onOk();
    void updateDevice();

    Context &m_ctx;
    QComboBox *m_port = nullptr;
    QComboBox *m_speed = nullptr;
    QComboBox *m_dataBits = nullptr;
    QComboBox *m_parity = nullptr;
    QComboBox *m_stopBits = nullptr;
    QRadioButton *m_optFlow[4] = {};
    QLabel *m_device = nullptr;
    int m_flow = 0;
    bool m_echo = false; // no control changes it; it is only saved
};

// Opens a fresh serial settings dialog (modeless; the main window stays enabled).
FrmProper *showSerialDialog(Context &ctx);

// The parity letters of the parity combo's items, in item order.
QString parityLetters(); // "eonms"

} // namespace qv
