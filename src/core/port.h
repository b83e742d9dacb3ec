#pragma once
#include "bus/seriallink.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace qv {
class Bus;

// The port the operator chose: "Com1".."Com30" (COMn on Windows, /dev/ttyS(n-1) elsewhere),
// a device path typed or picked from the system's list, "tcp://HOST:PORT" for a bus behind a
// serial device server in transparent mode, "mbtcp://HOST[:PORT]" for one behind a Modbus TCP
// gateway, or "sim" for the built-in simulated bus.
// Port keeps the bus's link in step with that choice and with the line settings.
class Port : public QObject {
    Q_OBJECT
public:
    explicit Port(Bus *bus, QObject *parent = nullptr);
    ~Port() override;

    static QString simName() { return QStringLiteral("sim"); }
    // The device a choice opens ("COM3", "/dev/ttyS2", the path itself, or the simulator).
    static QString deviceFor(const QString &spec);
    // N for "ComN" (any case), otherwise 0.
    static int comNumber(const QString &spec);
    // The port as the windows show it: the number N of "ComN", otherwise the spec itself.
    static QString label(const QString &spec);
    // The baud part of a settings string ("9600,n,8,1" and "115200,e,8,1.5" give the speed).
    static QString baudText(const QString &settings);
    // Whether the device a choice opens is there (always true for the simulated bus; for a TCP
    // port, whether its address is well formed: whether it answers shows when it is opened).
    static bool exists(const QString &spec, QString *error = nullptr);

    QString spec() const { return m_spec; }
    int commPort() const { return comNumber(m_spec); }
    QString label() const { return label(m_spec); }
    QString device() const { return deviceFor(m_spec); }
    // Selects another port: closes the current one if it differs (it is not reopened).
    bool select(const QString &spec, QString *error = nullptr);

    const LineSettings &line() const { return m_line; }
    QString settingsString() const { return m_line.text(); }
    // Applies line settings. A serial port refuses what it cannot run (see unsupported()).
    bool applyLine(const LineSettings &line, QString *error = nullptr);
    // Why a serial port cannot run these settings as asked, or an empty string. The serial
    // service runs data bits 5 to 8 only, one flow control at a time (not Xon/Xoff and RTS
    // together) and, outside Windows, no 1.5 stop bits; it would quietly run something else.
    static QString unsupported(const LineSettings &line);

    // Makes the link of the built-in simulated bus ("sim"): the application hands the port its
    // simulator. Without one, "sim" cannot be selected. A port on "sim" takes the new link at once.
    using LinkMaker = std::function<std::unique_ptr<Link>()>;
    void setSimulator(LinkMaker make);

    Bus *bus() const { return m_bus; }

signals:
    // Another port was selected or new line settings were applied.
    void changed();

private:
    std::unique_ptr<Link> makeLink(const QString &spec);
    Bus *m_bus;
    QString m_spec;
    LineSettings m_line;
    LinkMaker m_simulator;
};

} // namespace qv
