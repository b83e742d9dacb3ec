/*
 * Keeps one panel's state in vectors indexed by position, with a name-to-index hash each for
 * readings and inputs, and announces changes through signals. A reading change marks its index
 * dirty once. Each hold() raises a count, and the release() that brings it back to zero emits one
 * readingsChanged with the dirty indexes in the order they first changed. Each input keeps a
 * cached parse that is redone only when its text differs. The free helpers take numbers, units and
 * captions out of the texts shown.
 */
#include "panels/common/model.h"
#include "panels/common/decode.h"
#include <QLocale>
#include <QRegularExpression>

namespace qv::panel {

// The number a reading's text shows: a decimal number, optionally followed by a unit or a note
// without digits ("220.1", "+100.0000", "50.00Hz", "12.3超标"); NaN for texts that show none
// ("断线", blank, "0x1A").
double numberIn(const QString &text)
{
    // Group 1 is the number, with an optional exponent. Group 2 is a tail with no digits, dots or
    // signs, so "50.00Hz" gives 50.00 and tail "Hz", while "1.2.3" does not match.
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?)\s*([^\d.+-]*)$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::numeric_limits<double>::quiet_NaN();
    // "0x1A" and the like are codes, not readings.
    if (m.captured(2).startsWith(QLatin1Char('x'), Qt::CaseInsensitive) && m.captured(1) == QLatin1String("0"))
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    // The C locale reads '.' as the decimal point whatever the system locale is.
    const double v = QLocale::c().toDouble(m.captured(1), &ok);
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}

QString unitInCaption(const QString &caption)
{
    // A unit in brackets: "电压(V):", "温度（℃）".
    static const QRegularExpression bracket(QStringLiteral(R"([(（]\s*([^()（）\s]{1,8})\s*[)）])"));
    // The first bracketed run of one to eight characters, in half- or full-width brackets, is
    // taken: "温度（℃）" gives "℃".
    if (const QRegularExpressionMatch m = bracket.match(caption); m.hasMatch())
        return m.captured(1);
    // An energy box captioned by its unit: "kWH1:", "-KWh2:".
    static const QRegularExpression energy(QStringLiteral(R"(^[+-]?kwh)"), QRegularExpression::CaseInsensitiveOption);
    if (energy.match(caption).hasMatch())
        return QStringLiteral("kWh");
    return {};
}

QString Reading::title() const
{
    // With no caption, the control name stands in, and " (unit)" is added only when a unit is
    // known.
    const QString c = caption.isEmpty() ? name : caption;
    return unit.isEmpty() ? c : QStringLiteral("%1 (%2)").arg(c, unit);
}

QString captionOf(const QString &label)
{
    QString c = label.trimmed();
    // Strips any number of trailing ASCII or full-width colons, then trims again, so "A相电压 ："
    // becomes "A相电压".
    while (c.endsWith(QLatin1Char(':')) || c.endsWith(QChar(0xFF1A)))
        c.chop(1);
    return c.trimmed();
}

PanelModel::PanelModel(QObject *parent) : QObject(parent) {}

int PanelModel::addReading(const QString &name, const QString &caption, const QString &unit)
{
    // A name already known returns its index and leaves its caption and unit unchanged.
    if (const int at = readingIndex(name); at >= 0)
        return at;
    Reading r;
    r.name = name;
    r.caption = captionOf(caption);
    r.unit = unit.isEmpty() ? unitInCaption(caption) : unit;
    m_readings.append(r);
    // m_isDirty stays parallel to m_readings, one flag per index.
    m_isDirty.append(false);
    m_readingAt.insert(name, int(m_readings.size() - 1));
    return int(m_readings.size() - 1);
}

void PanelModel::touched(int index)
{
    // The flag keeps an index from entering m_dirty twice before the next publication.
    if (!m_isDirty[index]) {
        m_isDirty[index] = true;
        m_dirty.append(index);
    }
    // With no hold open, release() leaves the count at zero and publishes this change at once.
    if (m_holds == 0)
        release();
}

void PanelModel::setReading(int index, const QString &text, double number)
{
    Reading &r = m_readings[index];
    // Unchanged text returns before the number is looked at.
    if (r.text == text)
        return;
    r.text = text;
    r.number = std::isnan(number) ? numberIn(text) : number;
    touched(index);
}

void PanelModel::setReadingColor(int index, const QColor &color)
{
    Reading &r = m_readings[index];
    if (r.color == color)
        return;
    r.color = color;
    touched(index);
}

void PanelModel::hold() { ++m_holds; }

void PanelModel::release()
{
    if (m_holds > 0)
        --m_holds;
    if (m_holds > 0 || m_dirty.isEmpty())
        return;
    // m_dirty is emptied and its flags are cleared before the emit, so readings that slots set
    // start a fresh list.
    const QVector<int> changed = std::exchange(m_dirty, {});
    for (int i : changed)
        m_isDirty[i] = false;
    emit readingsChanged(changed);
}

void PanelModel::addInput(const QString &name, const QString &caption, const QString &text)
{
    if (hasInput(name))
        return;
    m_inputs.append({name, captionOf(caption), text});
    m_parsed.append(Parsed{});
    m_inputAt.insert(name, int(m_inputs.size() - 1));
}

QString PanelModel::input(const QString &name) const
{
    const int at = m_inputAt.value(name, -1);
    return at < 0 ? QString() : m_inputs[at].text;
}

double PanelModel::inputNumber(const QString &name) const
{
    const int at = m_inputAt.value(name, -1);
    // An unknown name reads as 0, not NaN.
    if (at < 0)
        return 0;
    Parsed &p = m_parsed[at];
    // m_parsed is mutable, so this const method can refresh its cache. It parses again only when
    // the text changed.
    if (!p.fresh || p.text != m_inputs[at].text) {
        p.text = m_inputs[at].text;
        p.value = decode::val(p.text);
        p.fresh = true;
    }
    return p.value;
}

void PanelModel::setInput(const QString &name, const QString &text, bool fromView)
{
    const int at = m_inputAt.value(name, -1);
    if (at < 0 || m_inputs[at].text == text)
        return;
    m_inputs[at].text = text;
    // A change that came from the view is not signalled back to it.
    if (!fromView)
        emit inputChanged(name, text);
}

void PanelModel::setInputCaption(const QString &name, const QString &caption, const QString &unit)
{
    if (const int at = m_inputAt.value(name, -1); at >= 0) {
        m_inputs[at].caption = captionOf(caption);
        m_inputs[at].unit = unit;
    }
}

void PanelModel::setCounter(const QString &name, qint64 value)
{
    auto it = m_counters.find(name);
    if (it == m_counters.end())
        it = m_counters.insert(name, value - 1); // a new counter is always shown
    // For example, a first setCounter(name, 0) stores -1, so this test fails and the signal is
    // sent.
    if (*it == value)
        return;
    *it = value;
    emit counterChanged(name, value);
}

void PanelModel::setReadingMode(bool reading)
{
    if (m_reading == reading)
        return;
    m_reading = reading;
    emit modeChanged(reading);
}

void PanelModel::setStatus(const QString &text, bool good)
{
    if (m_status == text && m_statusGood == good)
        return;
    m_status = text;
    m_statusGood = good;
    emit statusChanged(text, good);
}

} // namespace qv::panel
