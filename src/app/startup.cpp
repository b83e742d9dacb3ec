/*
 * Start-up steps: Qt's own event loop, Qt's Chinese translations, and an early port open so a
 * failure shows over the main window.
 */
#include "app/startup.h"
#include "app/language.h"
#include "bus/bus.h"
#include "core/context.h"
#include "core/port.h"
#include "core/prompter.h"
#include "base/tr.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qv {

void chooseEventLoop()
{
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
}

bool installQtTranslations() { return installLanguage(Language::Chinese); }

bool openPortAtStart(Context &ctx)
{
    Bus &bus = *ctx.bus;
    if (bus.open())
        return true;
    // Bus::open has put the link's error string, or the no-port text, in lastError by the time it
    // returns false.
    ctx.prompter->error(ctx.mainWindow, QvTr::tr("错误提示"),
                        QvTr::tr("串口 %1 无法打开：\n%2").arg(ctx.port->spec(), bus.lastError()));
    return false;
}

} // namespace qv
