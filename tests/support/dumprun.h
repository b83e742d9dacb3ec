#pragma once
// Runs `qvbench dump` as a process and reads its JSON.
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace qv::test {

struct Dump {
    int code = -1; // -1: the process did not finish in time
    QJsonObject json;
    QString err;
    QJsonObject control(const QString &name) const { return json.value(QStringLiteral("controls")).toObject().value(name).toObject(); }
    QString text(const QString &name) const { return control(name).value(QStringLiteral("text")).toString(); }
};

// `qvbench dump ARGS` off screen; its exit status, stderr and JSON.
Dump dump(const QStringList &args, int timeoutMs = 60000);

} // namespace qv::test
