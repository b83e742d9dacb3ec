/*
 * Runs one command exchange for a panel and logs it in the display. The tag goes out first. A
 * reply's leading bytes are appended in leading-blank hex and its size is counted. The result is
 * true only for a non-empty reply that is no Modbus exception.
 */
#include "panels/special/common.h"
#include "bus/hexlog.h"
#include "panels/common/counters.h"
#include "panels/common/display.h"
#include "panels/common/host.h"
#include <QPointer>
#include "panels/common/ui.h"

namespace qv::special {

QCoro::Task<bool> loggedExchange(PanelHost &host, QByteArray frame, QString tag, int await, int limitMs, QString noReply)
{
    QPointer<ui::Widget> self(host.root());
    host.display().set(tag);
    const Request request{.frame = std::move(frame), .discard = true, .await = await, .limitMs = limitMs, .accept = Accept::NotEmpty};
    const Reply r = co_await host.bus().exchange(request);
    // The panel may close while the exchange is pending, and the root widget's QPointer then stops
    // any further use of host.
    if (!self)
        co_return false;
    if (r.bytes.isEmpty()) {
        if (!noReply.isEmpty())
            host.display().append(noReply);
        co_return false;
    }
    host.counters().bump(QStringLiteral("Labfhzj"), r.size());
    // Only the first `await` bytes are logged, so trailing bytes past the expected length stay out
    // of the display.
    host.display().append(hexlog::leadingBlank(r.bytes.left(await)));
    if (r.failure == Failure::Exception) {
        // The module answered but refused: a failure, named.
        host.display().append(QStringLiteral("  ") + r.describe());
        co_return false;
    }
    co_return true;
}

} // namespace qv::special
