#pragma once
// A link whose other end the test writes: every frame written is answered by `answer`, as
// pieces of bytes each delivered some milliseconds (real time) after the one before.
#include "bus/link.h"
#include <QByteArray>
#include <QList>
#include <functional>

namespace qv::test {

struct Piece {
    QByteArray bytes;
    int afterMs = 0; // after the previous piece (the first: after the write)
};

class ScriptLink final : public Link {
    Q_OBJECT
public:
    using Answer = std::function<QList<Piece>(const QByteArray &frame)>;
    explicit ScriptLink(Answer answer = {}, QObject *parent = nullptr);

    bool open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void write(const QByteArray &bytes) override;
    qint64 bytesAvailable() const override { return m_in.size(); }
    QByteArray readAll() override;
    void discard() override { m_in.clear(); }
    QString errorString() const override { return m_error; }
    QString description() const override { return QStringLiteral("脚本链路"); }

    Answer answer;
    QList<QByteArray> written;
    // The next write is followed, after this many ms, by the line failing (port gone).
    void failAfterNextWrite(int ms) { m_failAfter = ms; }
    // open() fails with this text while it is set.
    QString refuseOpen;

private:
    bool m_open = false;
    QByteArray m_in;
    QString m_error;
    int m_failAfter = -1;
    quint64 m_session = 0;
};

// The 21-byte identity reply of a module (ranges and a six-character model code).
QByteArray identityReply(int address, int voltage, int current, const QByteArray &model);

} // namespace qv::test
