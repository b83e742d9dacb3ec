// The panel's status line: the module's address and how its reads go, what happened to the
// port, and a network link coming back.
#include "panels/common/panel.h"
#include "core/session.h"
#include "base/tr.h"

namespace qv::panel {

void Panel::showStatus(bool good)
{
    if (good && m_statusGoodFor == m_session.modAddress) {
        m_lastGood.start(); // the line already says so
        return;
    }
    const QString where = QvTr::tr("模块地址：%1　").arg(m_session.modAddress);
    if (good) {
        m_lastGood.start();
        m_statusGoodFor = m_session.modAddress;
        m_model->setStatus(where + QvTr::tr("通讯正常"), true);
        return;
    }
    m_statusGoodFor.reset();
    const QString seconds = QString::number(m_lastGood.isValid() ? m_lastGood.elapsed() / 1000 : 0);
    QString stale;
    if (!m_reconnecting.isEmpty())
        stale = QvTr::tr("%1，正在重新连接…；%2").arg(m_reconnecting,
            m_lastGood.isValid() ? QvTr::tr("通讯中断 %1 秒，显示的是最后一次读到的数值").arg(seconds) : QvTr::tr("尚未读到数值"));
    else if (portDown()) // what happened to the port, in its own words, comes first
        stale = m_lastGood.isValid()
            ? QvTr::tr("%1；通讯中断 %2 秒，显示的是最后一次读到的数值").arg(m_portProblem, seconds)
            : QvTr::tr("%1；尚未读到数值").arg(m_portProblem);
    else
        stale = m_lastGood.isValid() ? QvTr::tr("通讯中断 %1 秒，显示的是最后一次读到的数值").arg(seconds)
                                     : QvTr::tr("模块无应答，尚未读到数值");
    m_model->setStatus(where + stale, false);
}

void Panel::onPortError(const QString &message)
{
    m_portProblem = message;
    showStatus(false); // at once, also in debug mode where no tick runs
}

void Panel::onOpenChanged(bool open)
{
    if (!open || m_portProblem.isEmpty())
        return;
    // Open again: the line names the module until the next tick says how it answers.
    m_portProblem.clear();
    m_statusGoodFor.reset();
    m_model->setStatus(QvTr::tr("模块地址：%1").arg(m_session.modAddress), true);
}

} // namespace qv::panel
