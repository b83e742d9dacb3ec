#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// The list texts of a found module.
QString addressText(int address); // 12 -> "12(0CH)", 250 -> "250(0FAH)"
QStringList scanRow(int address, const QString &model, int voltage, int current);

// One module that answered the scan's identity read.
struct FoundModule {
    int address = 0;
    QString model;   // up to the first NUL byte
    int voltage = 0; // rated ranges, unsigned 16-bit
    int current = 0;
    QStringList row; // the list texts: "12(0CH)", model, " 250V", " 5A"
};

// The modules the last scan found, in the order it found them. The scan fills it, the main
// window's list shows it, and the windows look modules up in it. It also tells whether a scan
// is running and how the last one ended.
class ModuleList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QList<FoundModule> &modules() const { return m_modules; }
    int count() const { return static_cast<int>(m_modules.size()); }
    const FoundModule &at(int index) const { return m_modules.at(index); }
    // Index of the module listed at this bus address, or -1.
    int indexOfAddress(int address) const;

    // Clears the list and the last scan's summary (a new scan starts).
    void clear();
    void add(const FoundModule &module);
    // A listed module took something new (another address, other ranges): `change` edits its
    // entry and the row texts follow. False when no module is listed at `address`.
    bool amend(int address, const std::function<void(FoundModule &)> &change);

    bool scanning() const { return m_scanning; }
    void setScanning(bool scanning);
    // One line on how the last scan ended ("搜索结束：…").
    QString summary() const { return m_summary; }
    void setSummary(const QString &text);

signals:
    void cleared();
    void added(int index);
    void changed(int index);
    void scanningChanged(bool scanning);
    void summaryChanged(const QString &text);

private:
    QList<FoundModule> m_modules;
    bool m_scanning = false;
    QString m_summary;
};

} // namespace qv
