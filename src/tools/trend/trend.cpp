#include "tools/trend/trend.h"
#include "base/tr.h"
#include "panels/common/panel.h"
#include "tools/trend/trendwindow.h"
#include <QAction>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>

namespace qv::tools {

namespace {

// Lives with the panel: gives its value boxes the menu entry and keeps the panel's chart.
class TrendHook : public QObject {
    Q_OBJECT
public:
    explicit TrendHook(panel::Panel &panel) : QObject(&panel), m_panel(panel) {}
    ~TrendHook() override { delete m_window.data(); } // the chart goes with its panel

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::ContextMenu)
            return false;
        auto *box = qobject_cast<QLineEdit *>(o);
        if (!box)
            return false;
        QMenu *menu = trendMenu(m_panel, box);
        menu->exec(static_cast<QContextMenuEvent *>(e)->globalPos());
        delete menu;
        return true;
    }

    panel::Panel &m_panel;
    QPointer<TrendWindow> m_window;
};

TrendHook *hookOf(panel::Panel &panel) { return panel.findChild<TrendHook *>(QString(), Qt::FindDirectChildrenOnly); }

} // namespace

void attachTrend(panel::Panel &panel)
{
    auto *hook = new TrendHook(panel);
    // The value boxes as the description lays them out (the poll's own list fills as it runs);
    // read-only line edits only: labels and the operator's input boxes get no entry.
    QSet<QLineEdit *> boxes;
    auto take = [&](const QString &name) {
        if (auto *e = qobject_cast<QLineEdit *>(panel.control(name)); e && e->isReadOnly())
            boxes.insert(e);
    };
    for (const panel::Block &b : panel.description().blocks)
        for (const panel::Field &f : b.fields)
            if (f.box >= 0)
                take(f.boxName());
    for (const panel::ExtraBox &x : panel.description().extraBoxes)
        take(QStringLiteral("%1(%2)").arg(x.array).arg(x.index));
    for (const QVector<QWidget *> &list : panel.valueBoxes())
        for (QWidget *w : list)
            if (auto *e = qobject_cast<QLineEdit *>(w); e && e->isReadOnly())
                boxes.insert(e);
    for (QLineEdit *e : boxes)
        e->installEventFilter(hook);
}

TrendWindow *trendWindow(panel::Panel &panel, bool create)
{
    TrendHook *hook = hookOf(panel);
    if (!hook)
        return nullptr;
    if (!hook->m_window && create) {
        hook->m_window = new TrendWindow(panel);
        hook->m_window->show();
    }
    return hook->m_window;
}

QMenu *trendMenu(panel::Panel &panel, QLineEdit *box)
{
    QMenu *menu = box->createStandardContextMenu();
    menu->addSeparator();
    QAction *add = menu->addAction(QvTr::tr("加入趋势图"));
    add->setObjectName(QStringLiteral("qvAddTrend"));
    QPointer<panel::Panel> p(&panel);
    QPointer<QLineEdit> b(box);
    QObject::connect(add, &QAction::triggered, add, [p, b] {
        if (!p || !b)
            return;
        TrendWindow *w = trendWindow(*p);
        if (!w)
            return;
        w->addBox(b);
        w->raise();
        w->activateWindow();
    });
    return menu;
}

std::optional<double> boxNumber(const QString &text)
{
    // A number, optionally followed by a unit (letters and symbols, no further digits).
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?)\s*([^\d.+-]*)$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString unit = m.captured(2);
    // "0x1A" and the like are codes, not readings.
    if (unit.startsWith(QLatin1Char('x'), Qt::CaseInsensitive) && m.captured(1) == QLatin1String("0"))
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(m.captured(1), &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QString unitFromCaption(const QString &caption)
{
    // A unit in brackets: "电压(V):", "温度（℃）".
    static const QRegularExpression bracket(QStringLiteral(R"([(（]\s*([^()（）\s]{1,8})\s*[)）])"));
    if (const QRegularExpressionMatch m = bracket.match(caption); m.hasMatch())
        return m.captured(1);
    // An energy box captioned by its unit: "kWH1:", "-KWh2:".
    static const QRegularExpression energy(QStringLiteral(R"(^[+-]?kwh)"), QRegularExpression::CaseInsensitiveOption);
    if (energy.match(caption).hasMatch())
        return QStringLiteral("kWh");
    return {};
}

QString boxCaption(QLineEdit *box)
{
    QWidget *parent = box ? box->parentWidget() : nullptr;
    auto *grid = parent ? qobject_cast<QGridLayout *>(parent->layout()) : nullptr;
    if (!grid)
        return {};
    const int index = grid->indexOf(box);
    if (index < 0)
        return {};
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    if (column == 0)
        return {};
    QLayoutItem *item = grid->itemAtPosition(row, column - 1);
    auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

} // namespace qv::tools

#include "trend.moc"
