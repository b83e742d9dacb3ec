#pragma once
#include "bus/link.h"
#include <QSerialPort>
#include <optional>

namespace qv {

// Serial line settings in the operator's form: "9600,n,8,1" (parity e/o/n/m/s, stop 1/1.5/2)
// and the flow control 0 none, 1 Xon/Xoff, 2 RTS, 3 Xon/RTS.
struct LineSettings {
    int baud = 9600;
    char parity = 'n';
    int dataBits = 8;
    QString stopBits = QStringLiteral("1");
    int flow = 0;

    QString text() const; // "9600,n,8,1"
    // Parses "9600,n,8,1"; on failure returns nullopt and fills error.
    static std::optional<LineSettings> parse(const QString &text, QString *error = nullptr);
};

class SerialLink final : public Link {
    Q_OBJECT
public:
    explicit SerialLink(const QString &device, QObject *parent = nullptr);
    ~SerialLink() override;

    bool open() override;
    void close() override;
    bool isOpen() const override;
    void write(const QByteArray &bytes) override;
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;
    void discard() override;
    void collect() override;
    int silenceUs() const override;
    QString errorString() const override;
    QString description() const override;

    // Applies line settings (also while open). Returns false with errorString() on refusal.
    bool apply(const LineSettings &s);
    const LineSettings &settings() const { return m_settings; }
    QString device() const { return m_device; }
    // The port as messages name it (default: the device as given, never Qt's short name that
    // drops "/dev/"); Port names "ComN" by the operator's choice and its device.
    void setShownName(const QString &name) { m_name = name; }

private:
    void onError(QSerialPort::SerialPortError e);
    QSerialPort m_port;
    QString m_device; // the path given
    QString m_name;   // as messages name the port
    LineSettings m_settings;
    QString m_error;
};

} // namespace qv
