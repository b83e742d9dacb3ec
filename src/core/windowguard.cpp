#include "core/windowguard.h"
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace qv {
namespace {

const char *const kHolds = "qvDisabledHolds";

// Lives as a child of the held-over window: released when that window hides (closing hides
// it) or when it is destroyed (its children go with it).
class Hold final : public QObject {
public:
    Hold(QWidget *below, QWidget *window) : QObject(window), m_below(below)
    {
        below->setProperty(kHolds, holdCount(below) + 1);
        below->setEnabled(false);
        window->installEventFilter(this);
    }
    ~Hold() override { release(); }

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // A spontaneous hide is the window being minimised; it still lives.
        if (e->type() == QEvent::Hide && !e->spontaneous() && watched == parent()) {
            release();
            deleteLater();
        }
        return false;
    }

private:
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        if (!m_below)
            return;
        const int left = std::max(0, holdCount(m_below) - 1);
        m_below->setProperty(kHolds, left);
        if (left == 0)
            m_below->setEnabled(true);
    }

    QPointer<QWidget> m_below;
    bool m_released = false;
};

} // namespace

void releaseHolds(QWidget *window)
{
    if (!window)
        return;
    // Hold carries no meta-object of its own: pick it out by its C++ type.
    QList<Hold *> holds;
    for (QObject *o : window->children())
        if (auto *h = dynamic_cast<Hold *>(o))
            holds.append(h);
    qDeleteAll(holds);
}

int holdCount(const QWidget *below) { return below ? below->property(kHolds).toInt() : 0; }

void holdDisabled(QWidget *below, QWidget *window)
{
    if (!below || !window || below == window)
        return;
    new Hold(below, window);
}

} // namespace qv
