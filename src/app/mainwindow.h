#pragma once
#include "core/context.h"
#include "base/tr.h"
#include <QMainWindow>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

// The main window: the list of modules the last scan found (it shows the found-modules list of
// the context), the toolbar and the menus. It lives for the whole run; selecting a row selects
// the module every later window works on, and the row shown selected is always `SelectedIndex`.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Context &ctx, QWidget *parent = nullptr);

    static QString caption() { return QvTr::tr("QV系列采集器通用测试软件(V25.03.14)-Velmora"); }

    QTreeWidget *list() const { return m_lv; }

    // Start-up: show the window, then the search dialog over it (the window is disabled
    // until the search dialog closes).
    void startUp();

    // The actions of the toolbar and the menus.
    void search();          // Command1, keeps nothing selected
    void serialSettings();  // Command2, menu ComPort
    void configure();       // Command3
    void test();            // Command4
    void options();         // Command5
    void menuSearch();      // menu Search: the selection stays
    void menuAddress();     // menu Address
    void menuDiagnostic();  // menu Diagnostic
    void usage();           // menu content
    void about();           // menu About

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void onRowClicked(QTreeWidgetItem *item);
    void onSelectionChanged();
    void selectRow(int index); // SelectedIndex -> the row shown selected
    void select(int row);      // the globals from a row of the found modules
    void onModuleAdded(int index);
    void onModuleChanged(int index);
    void onModulesCleared();
    void layoutColumns();

    Context &m_ctx;
    QTreeWidget *m_lv = nullptr;
    QMenu *m_tools = nullptr; // 工具: the operator's tools
};

} // namespace qv
