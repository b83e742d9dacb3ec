#pragma once
#include "core/context.h"
#include "bus/bus.h"
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {

// The baud items of both baud lists, index 0 first. The unicast code is the index, the
// broadcast code the index + 3.
QStringList configBaudItems();

// The address dialog: a module's address and baud rate (unicast, to the selected module),
// its parity, or address and baud rate broadcast to every module listening on 250.
class FrmConfig : public QWidget {
    Q_OBJECT
public:
    explicit FrmConfig(Context &ctx, QWidget *parent = nullptr);

    bool broadcastMode() const { return m_broadcast; }

    // True when the reply to a 0x10 write is its echo sent from `address` (a module that takes
    // its new address before it answers echoes from there).
    static bool echoFrom(const QByteArray &reply, const QByteArray &request, int address);

private:
    QCoro::Task<void> unicastOk();
    QCoro::Task<void> parityOk();
    QCoro::Task<void> broadcastOk();
    // Sends one write; the reply, nullopt when the dialog closed meanwhile.
    QCoro::Task<std::optional<Reply>> send(Request r);
    // Asks before a write that reaches every module on the line (`what` it changes); true to go on.
    bool confirmBroadcast(const QString &text);
    // A new address: 0 is refused; one the list shows for another module is asked about.
    bool newAddressAllowed(int address, bool unicast);
    void onText1Changed(const QString &t);
    // The list index of the baud text (the chosen item, or the first item with that text);
    // -1 after a refusal message.
    int baudIndex(QComboBox *c);
    // An address text as a byte; nullopt after a refusal message.
    std::optional<int> address(const QString &text);
    struct Target {
        int baud;    // code of the chosen baud rate (its list index)
        int address; // the new address
    };
    // The chosen baud and the typed address; nullopt after a refusal message.
    std::optional<Target> baudAndAddress(QComboBox *speed, QLineEdit *box);
    // A write to a module that answers: empty the line first, wait for 8 bytes counted from
    // the write or `limitMs`, at least 8 accepted.
    static Request answeredWrite(int address, int start, const QByteArray &data, int limitMs);
    bool openPort();
    void setBusy(bool busy);
    void finish(); // close (the main window is enabled again by its hold)

    Context &m_ctx;
    QString m_oldAddress;
    bool m_broadcast = false;
    bool m_busy = false;
    QGroupBox *m_unicast = nullptr;
    QGroupBox *m_parity = nullptr;
    QGroupBox *m_broad = nullptr;
    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QComboBox *m_speed1 = nullptr;
    QComboBox *m_speed2 = nullptr;
    QRadioButton *m_option1[4] = {};
    QList<QPushButton *> m_sendButtons;
};

// Opens the address dialog: unicast when a module is selected, broadcast otherwise.
FrmConfig *showConfigDialog(Context &ctx);

} // namespace qv
