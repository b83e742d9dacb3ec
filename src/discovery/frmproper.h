#pragma once
#include "core/context.h"
#include <QWidget>

class QComboBox;
class QLabel;
class QRadioButton;
class QTimer;

namespace qv {

// The serial settings dialog: port, baud rate, parity, data bits, stop bits and flow control.
// OK applies the choice to the port (whose changed() tells every window that shows it), writes
// it to the per-user settings store, closes and emits applied(); the window that opened the
// dialog then shows the search dialog. It knows nothing of the windows above it.
class FrmProper : public QWidget {
    Q_OBJECT
public:
    explicit FrmProper(Context &ctx, QWidget *parent = nullptr);
    ~FrmProper() override;

    // The port spec the port combo stands for ("Com3", a device path, "sim").
    QString chosenPort() const;
    int flow() const { return m_flow; }
    // The serial devices the port box offers besides ComN and "sim", as found when it last
    // looked (every second while the dialog is open), and what is known of one of them.
    QStringList foundDevices() const;
    QString deviceNote(const QString &path) const;
    // Looks for serial devices now (the dialog does so by itself every second).
    void refreshPorts();

    // The store the dialog writes to: section "Properties" of the application's settings.
    static QString settingsGroup() { return QStringLiteral("Properties"); }

signals:
    // OK went through: the port runs the new choice and the dialog has closed.
    void applied();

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
    QTimer *m_portTimer = nullptr;
    QString m_portStamp; // the device folder as the port box last saw it
    int m_flow = 0;
    bool m_echo = false; // no control changes it; it is only saved
};

// Shows the session's serial settings dialog (modeless; the main window stays enabled): the
// open one is raised, otherwise a fresh one is loaded. `created` tells which.
FrmProper *showSerialDialog(Context &ctx, bool *created = nullptr);

// The parity letters of the parity combo's items, in item order.
QString parityLetters(); // "eonms"

} // namespace qv
