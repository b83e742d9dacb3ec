#pragma once
#include "bus/link.h"
#include <QElapsedTimer>
#include <QList>
#include <QPointer>

namespace qv::sim {
class SimBus;

// In-process link to a simulated bus: a written frame is handed to the bus, and its reply bytes
// arrive after the bus's latency (scaled by timeScale), possibly in pieces. Each piece is due at
// a moment of a monotonic clock; a timer delivers it, and collect() takes in every piece that
// is due even if its timer has not run yet (a busy loop must not make a reply late).
class SimLink final : public Link {
    Q_OBJECT
public:
    explicit SimLink(SimBus *bus, QObject *parent = nullptr);

    bool open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void write(const QByteArray &bytes) override;
    qint64 bytesAvailable() const override { return m_in.size(); }
    QByteArray readAll() override;
    void discard() override;
    void collect() override { deliverDue(); }
    QString errorString() const override { return m_error; }
    QString description() const override;

    void setTimeScale(double s) { m_scale = s; }
    SimBus *simBus() const { return m_bus; }

private:
    struct Piece {
        qint64 dueNs;
        QByteArray bytes;
    };
    bool deliverDue(qint64 atLeastNs = 0); // moves the pieces due by now into the input

    QPointer<SimBus> m_bus;
    QList<Piece> m_pieces; // by due time
    QElapsedTimer m_clock;
    bool m_open = false;
    QByteArray m_in;
    QString m_error;
    double m_scale = 1.0;
    quint64 m_session = 0; // replies scheduled before a close are dropped
};

} // namespace qv::sim
