/*
 * Builds the two information dialogs: an about window with the product line, software version,
 * build version and contact lines, and a usage window with six numbered instruction paragraphs.
 * Each is a Qt::Dialog widget laid out as a vertical column of word-wrapped, mouse-selectable
 * labels made by one helper. The show functions create a window with no parent, centre it on
 * screen and show it. Both windows delete themselves when closed, so a caller must not use the
 * returned pointer after that.
 */
#include "app/about.h"
#include "core/uiutil.h"
#include "base/tr.h"
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

// QV_VERSION must be defined at build time as a string literal, since QStringLiteral only accepts
// a literal.
QString buildVersion() { return QStringLiteral(QV_VERSION); }

namespace {
// Appends to the layout, so the order of calls sets the order from top to bottom; the fixed object
// name identifies each label, and the returned pointer lets the caller restyle it.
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
    // Qt::Dialog makes this a separate window even when a parent is given, and WA_DeleteOnClose
    // frees it when the user closes it.
    auto *w = new QWidget(parent, Qt::Dialog);
    w->setObjectName(QStringLiteral("frmabout"));
    w->setWindowTitle(QvTr::tr("关于我们!"));
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(w);
    v->setSpacing(8);
    v->setContentsMargins(24, 18, 24, 18);
    QLabel *family = label(v, QStringLiteral("Label1(0)"), QvTr::tr("QV系列采集模块"));
    QFont big = family->font();
    // Scales the default size, e.g. a 9 pt font becomes 14.4 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    family->setFont(big);
    label(v, QStringLiteral("Label1(1)"), QvTr::tr("测试软件V22.9"));
    label(v, QStringLiteral("LabBuild"), QvTr::tr("程序版本：%1").arg(buildVersion()));
    v->addSpacing(8);
    QLabel *company = label(v, QStringLiteral("Label6"), QvTr::tr("Velmora 维尔摩拉测控技术有限公司"));
    QFont bold = company->font();
    bold.setBold(true);
    company->setFont(bold);
    label(v, QStringLiteral("Label2(0)"), QvTr::tr("服务电话：400-820-1725"));
    label(v, QStringLiteral("Label2(1)"), QvTr::tr("技术支持：0571-8690-2216（工作日 8:30-17:30）"));
    label(v, QStringLiteral("Label2(2)"), QvTr::tr("资料下载：https://www.velmora.example/download"));
    label(v, QStringLiteral("Label2(3)"), QvTr::tr("地址：浙江省杭州市滨江区江南大道1688号 维尔摩拉科技园3号楼"));
    label(v, QStringLiteral("Label2(4)"), QvTr::tr("邮编：310052"));
    // The trailing stretch keeps the labels packed at the top when the window is taller than its
    // contents.
    v->addStretch();
    w->resize(460, 300);
    return w;
}

QWidget *createUsageWindow(QWidget *parent)
{
    auto *w = new QWidget(parent, Qt::Dialog);
    w->setObjectName(QStringLiteral("Form1"));
    w->setWindowTitle(QvTr::tr("软件使用说明"));
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(w);
    v->setSpacing(12);
    v->setContentsMargins(20, 18, 20, 18);
    label(v, QStringLiteral("Label1"),
          QvTr::tr("1、第一步先执行搜索，搜索到相应的模块后在主窗口会弹出相应的模块地址号；此时可停止搜索；"));
    label(v, QStringLiteral("Label2"), QvTr::tr("2、选中搜索到的模块单击对应的测试即可测试模块参数"));
    // The rest of the workflow, one short paragraph per step.
    label(v, QStringLiteral("Label3"),
          QvTr::tr("3、测试窗口打开后即按周期读数：选择“开始读数,停止调试”刷新测量值，“通讯错误”计数显示通讯是否正常。"));
    label(v, QStringLiteral("Label4"),
          QvTr::tr("4、校准：选择“停止读数,开始调试”，按产品标签在量程框中输入实际量程，接入标准信号后点击零点调试、"
                   "额定值校正等命令；额定值校准和部分设置命令先询问，确认后才发送；其余命令点击即发送。"));
    label(v, QStringLiteral("Label5"),
          QvTr::tr("5、参数设置：选中模块后点击“参数设置”可修改型号、量程、响应时间等参数；“配置通讯”修改模块地址、"
                   "波特率和校验方式，修改后请重新搜索。"));
    label(v, QStringLiteral("Label6"),
          QvTr::tr("6、“串口通讯设置”选择串口和通讯参数（输入 sim 使用内置模拟总线）；“语言/Language”菜单切换中文或英文界面。"));
    v->addStretch();
    w->resize(560, 380);
    return w;
}

QWidget *showAboutWindow()
{
    // Without a parent, the window is only freed by being closed.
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
