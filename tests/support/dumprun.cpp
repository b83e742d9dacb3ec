#include "dumprun.h"
#include "fixture.h"
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

namespace qv::test {

Dump dump(const QStringList &args, int timeoutMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(qvbenchPath(), QStringList{QStringLiteral("dump")} + args);
    Dump d;
    if (!p.waitForFinished(timeoutMs))
        return d;
    d.code = p.exitCode();
    d.err = QString::fromLocal8Bit(p.readAllStandardError());
    d.json = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    return d;
}

} // namespace qv::test
