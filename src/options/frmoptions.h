#pragma once
#include "core/context.h"
#include "bus/bus.h"
#include <QDialog>
#include <QList>
#include <cstdint>
#include <optional>
#include <qcoro/qcorotask.h>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {

// The options dialog: reads and writes a selected module's model code, ranges, response time,
// zero suppression, measurement mode and wireless upload settings, and reads its version.
// Modeless and a window of its own (it stays usable while the main window is disabled); it
// works on the module selected when it opened and reads it at once, opening the port if it is
// closed. Every exchange discards stale input first. While one command runs the command
// buttons are disabled, so a second click never queues a duplicate write.
class FrmOptions : public QDialog {
    Q_OBJECT
public:
    explicit FrmOptions(const Context &ctx, QWidget *parent = nullptr);
    ~FrmOptions() override;

    // The bus address this dialog talks to (`modAddress` when it opened).
    QString moduleAddress() const { return m_address; }

    // The request of every exchange: discard first, `await` bytes within `limitMs` counted
    // from the write, judged by `accept`.
    static Request request(QByteArray frame, int await, int limitMs, Accept accept);

    // The reads made on opening (ranges of four-character models, zero suppression, upload
    // settings of wireless modules). The constructor starts it; loaded() tells when it is done.
    QCoro::Task<void> load();
    bool isLoaded() const { return m_loaded; }
    // True while the load or a command is running.
    bool isBusy() const { return m_busy; }

    // Prefix groups of the model box.
    static bool hasMeasurementMode(const QString &model); // 5659, 5619, 0659, 0619, 5660, 5661
    static bool hasUploadRegisters(const QString &model); // 0659, 0619, 5661, 5660
    static bool modelLocked(const QString &model);        // H87969, H87967, H87961, H87965

signals:
    void loaded();
    void commandFinished();

protected:
    void reject() override; // Esc: as "退出"

private:
    using Command = QCoro::Task<void> (FrmOptions::*)();
    void buildUi();
    void start(Command command);
    QCoro::Task<void> run(Command command);
    void setBusy(bool busy);
    QCoro::Task<void> readOnOpening();

    QCoro::Task<void> writeModel();        // Command1
    QCoro::Task<void> writeRanges();       // Command2
    QCoro::Task<void> writeResponseTime(); // Command3
    QCoro::Task<void> writeMeasureMode();  // Command4
    QCoro::Task<void> writeZeroSuppress(); // Command5
    QCoro::Task<void> writeUploadTime();   // Command6
    QCoro::Task<void> writeUploadCount();  // Command7
    QCoro::Task<void> readVersion();       // Command8
    QCoro::Task<void> readResponseTime();  // Command9

    // One exchange with the module of this dialog: stale input discarded, the deadline taken
    // after the write. A closed port is opened first; when it cannot be, or fails on the way,
    // the operator is told here (once) and the reply says PortClosed or PortError.
    QCoro::Task<Reply> exchange(QByteArray frame, int await, int limitMs, Accept accept);
    bool portFailed(const Reply &r) const { return r.failure == Failure::PortClosed || r.failure == Failure::PortError; }
    // The selected module's address; tells the operator and returns nullopt when it cannot be framed.
    std::optional<std::uint8_t> address(bool tell);
    // A whole number typed into a box, 0 or more; tells the operator and returns nullopt otherwise.
    std::optional<qint64> number(QLineEdit *box);
    bool extended() const;
    void report(const Reply &reply, const QString &success);

    Context m_ctx;
    QString m_address;
    bool m_loaded = false;
    bool m_busy = false;
    bool m_modelLocked = false;

    QGroupBox *m_frame4 = nullptr;
    QGroupBox *m_frame6 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QLineEdit *m_text3 = nullptr;
    QLineEdit *m_text4 = nullptr;
    QLineEdit *m_text5 = nullptr;
    QLineEdit *m_text6 = nullptr;
    QList<QRadioButton *> m_option1;
    QButtonGroup *m_responseGroup = nullptr;
    QRadioButton *m_option2 = nullptr;
    QRadioButton *m_option3 = nullptr;
    QLabel *m_label7 = nullptr;
    QLabel *m_version = nullptr;
    QList<QPushButton *> m_commands; // Command1 .. Command9
};

// The main window's "参数设置": shows the options dialog for the selected module (deleted when
// closed) as a window of its own, placed on the screen, and returns it; while one is open it is
// raised instead. The caller clears the selection.
QWidget *showOptionsDialog(Context &ctx);

} // namespace qv
