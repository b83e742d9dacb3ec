#pragma once
#include "base/tr.h"
#include "tools/monitor/exchangemodel.h"
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

namespace qv {
class Bus;
class Prompter;
}

namespace qv::tools {

// The traffic monitor (通讯监视): every exchange on the bus as it happens — time, address,
// function, request and reply in hex, outcome and reply time — in a ring of the last 10,000.
// It listens to the bus while it lives, except when it is paused and hidden; pausing keeps the
// rows shown and only counts the exchanges that pass meanwhile. Usable on its own or as the
// content of a dock.
class MonitorWindow : public QWidget {
    Q_OBJECT
public:
    // Every column in view, the reply time included (as far as the screen allows).
    QSize sizeHint() const override { return m_wanted; }
    explicit MonitorWindow(Bus &bus, Prompter *prompter, QWidget *parent = nullptr);
    ~MonitorWindow() override;

    static QString title() { return QvTr::tr("通讯监视"); }
    // Bringing the list up to date (a flush and the drawing after it) takes at most one part in
    // this many of the time: on a busy bus the list is brought up to date less often.
    static constexpr int ListBudget = 200;

    ExchangeModel &model() { return m_model; }
    ExchangeFilter &filter() { return m_filter; }
    QTableView *view() const { return m_view; }

    void setAddressFilter(int address); // -1: every address
    void setOutcomeFilter(int outcome); // an Outcome, ExchangeFilter::AllOutcomes or ::Failures
    void setPaused(bool paused);
    bool paused() const { return m_paused; }
    quint64 skipped() const { return m_skipped; } // exchanges passed by while paused

    // The rows shown (all, or the selected ones) as text, one line each.
    QString shownText(bool selectedOnly) const;
    void copySelection() const;
    // Writes the header and every row shown to `path`; a failed write leaves an existing file as
    // it was. On failure `error` tells why.
    bool saveTo(const QString &path, QString *error) const;
    // Asks for a file (chooseFile) and saves; the window then says where it went, a failure is
    // reported through the prompter.
    void save();
    std::function<QString(QWidget *parent)> chooseFile;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    QSize m_wanted;
    void onExchanged(const ExchangeRecord &record);
    void updateListening();
    void updateStatus();

    Bus &m_bus;
    Prompter *m_prompter;
    ExchangeModel m_model;
    ExchangeFilter m_filter{&m_model};
    QMetaObject::Connection m_listening;
    bool m_paused = false;
    bool m_follow = true; // keep the newest row in view
    quint64 m_skipped = 0;
    qint64 m_drawnNs = 0; // time spent drawing the list since the last flush
    QTableView *m_view = nullptr;
    QSpinBox *m_address = nullptr;
    QComboBox *m_outcome = nullptr;
    QPushButton *m_pause = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_saved = nullptr; // where the last save went
};

} // namespace qv::tools
