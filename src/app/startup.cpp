#include "app/startup.h"
#include "bus/bus.h"
#include "core/context.h"
#include "core/port.h"
#include "core/prompter.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qv {

void chooseEventLoop()
{
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
}

bool installQtTranslations()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool base = false;
    for (const QString &catalog : {QStringLiteral("qtbase"), QStringLiteral("qtserialport")}) {
        auto *t = new QTranslator(app);
        if (t->load(catalog + QStringLiteral("_zh_CN"), dir) && QCoreApplication::installTranslator(t))
            base = base || catalog == QLatin1String("qtbase");
        else
            delete t;
    }
    return base;
}

bool openPortAtStart(Context &ctx)
{
    Bus &bus = *ctx.bus;
    if (bus.open())
        return true;
    ctx.prompter->error(ctx.mainWindow, QStringLiteral("错误提示"),
                        QStringLiteral("串口 %1 无法打开：\n%2").arg(ctx.port->spec(), bus.lastError()));
    return false;
}

} // namespace qv
