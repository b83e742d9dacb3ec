#include "app/about.h"
#include "core/uiutil.h"
#include <QLabel>
#include <QVBoxLayout>

namespace qv {
namespace {
QLabel *label(QVBoxLayout *v, const QString &name, const QString &text)
{
    auto *l = new QLabel(text);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(l);
    return l;
}
} // namespace

QWidget *createAboutWindow(QWidget *parent)
{
    auto *w = new QWidget(parent, Qt::Dialog);
    w->setObjectName(QStringLiteral("frmabout"));
    w->setWindowTitle(QStringLiteral("关于我们!"));
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(w);
    v->setSpacing(8);
    v->setContentsMargins(24, 18, 24, 18);
    QLabel *family = label(v, QStringLiteral("Label1(0)"), QStringLiteral("QV系列采集模块"));
    QFont big = family->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    family->setFont(big);
    label(v, QStringLiteral("Label1(1)"), QStringLiteral("测试软件V22.9"));
    v->addSpacing(8);
    QLabel *company = label(v, QStringLiteral("Label6"), QStringLiteral("Velmora 维尔摩拉测控技术有限公司"));
    QFont bold = company->font();
    bold.setBold(true);
    company->setFont(bold);
    label(v, QStringLiteral("Label2(0)"), QStringLiteral("服务电话：400-820-1725"));
    label(v, QStringLiteral("Label2(1)"), QStringLiteral("技术支持：0571-8690-2216（工作日 8:30-17:30）"));
    label(v, QStringLiteral("Label2(2)"), QStringLiteral("资料下载：https://www.velmora.example/download"));
    label(v, QStringLiteral("Label2(3)"), QStringLiteral("地址：浙江省杭州市滨江区江南大道1688号 维尔摩拉科技园3号楼"));
    label(v, QStringLiteral("Label2(4)"), QStringLiteral("邮编：310052"));
    v->addStretch();
    w->resize(460, 300);
    return w;
}

QWidget *createUsageWindow(QWidget *parent)
{
    auto *w = new QWidget(parent, Qt::Dialog);
    w->setObjectName(QStringLiteral("Form1"));
    w->setWindowTitle(QStringLiteral("软件使用说明"));
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(w);
    v->setSpacing(12);
    v->setContentsMargins(20, 18, 20, 18);
    label(v, QStringLiteral("Label1"),
          QStringLiteral("1、第一步先执行搜索，搜索到相应的模块后在主窗口会弹出相应的模块地址号；此时可停止搜索；"));
    label(v, QStringLiteral("Label2"), QStringLiteral("2、选中搜索到的模块单击对应的测试即可测试模块参数"));
    v->addStretch();
    w->resize(520, 160);
    return w;
}

QWidget *showAboutWindow()
{
    QWidget *w = createAboutWindow();
    centreOnScreen(w);
    w->show();
    return w;
}

QWidget *showUsageWindow()
{
    QWidget *w = createUsageWindow();
    centreOnScreen(w);
    w->show();
    return w;
}

} // namespace qv
