#include "discovery/frmproper.h"
#include "discovery/serialdevices.h"
#include "bus/tcplink.h"
#include "core/port.h"
#include "core/prompter.h"
#include "core/session.h"
#include "core/uiutil.h"
#include "bus/bus.h"
#include "bus/seriallink.h"
#include "base/tr.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHash>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

QString parityLetters() { return QStringLiteral("eonms"); }

namespace {
QComboBox *combo(const char *name, const QStringList &items)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    return c;
}

// The items of the port box that stand for a serial device found on the machine, and what is
// known of each.
constexpr int kFoundDeviceRole = Qt::UserRole + 1;
constexpr int kDeviceNoteRole = Qt::UserRole + 2;

// The port box's list shows beside a found device what is known of it; the box itself holds
// just the path.
class PortItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString note = index.data(kDeviceNoteRole).toString();
        if (!note.isEmpty())
            option->text += QStringLiteral("  —  ") + note;
    }
};

QList<SerialDevice> devicesHere()
{
#ifdef Q_OS_WIN
    QList<SerialDevice> list;
    for (const KnownPort &k : knownPorts())
        list.append({k.device, k.device, k.manufacturer, k.description, 0, false});
    return list;
#else
    return listSerialDevices(serialDeviceFolder());
#endif
}

// Where the error boxes of the port service are titled.
QString appTitle() { return QCoreApplication::applicationName(); }

// The open dialog of each session (one at a time).
QHash<const Session *, QPointer<FrmProper>> &instances()
{
    static QHash<const Session *, QPointer<FrmProper>> map;
    return map;
}
} // namespace

FrmProper::FrmProper(Context &ctx, QWidget *parent) : QWidget(parent, Qt::Dialog), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmProper"));
    setWindowTitle(QvTr::tr("串口通讯设置"));
    setAttribute(Qt::WA_DeleteOnClose);

    QStringList ports;
    for (int n = 1; n <= 30; ++n)
        ports << QStringLiteral("Com%1").arg(n);
    m_port = combo("cboPort", ports);
    m_port->addItem(Port::simName());
    // The serial devices there are, between the ComN items and "sim", each with what is known
    // of it beside it in the list; looked at again every second while the dialog is open, so an
    // adapter plugged in or pulled shows at once.
    m_port->setItemDelegate(new PortItemDelegate(m_port));
    m_port->setMaxVisibleItems(16);
    m_port->lineEdit()->setPlaceholderText(QvTr::tr("Com3、/dev/ttyUSB0 或 sim"));

    m_speed = combo("cboSpeed", {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"});
    m_dataBits = combo("cboDataBits", {"4", "5", "6", "7", "8"});
    m_parity = combo("cboParity", {QvTr::tr("偶校验"), QvTr::tr("奇校验"), QvTr::tr("无"), QvTr::tr("标志"), QvTr::tr("空格")});
    m_stopBits = combo("cboStopBits", {"1", "1.5", "2"});

    m_device = new QLabel;
    m_device->setObjectName(QStringLiteral("LabDevice"));
    m_device->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_device->setWordWrap(true);

    auto *flowBox = new QGroupBox(QvTr::tr("流控制"));
    flowBox->setObjectName(QStringLiteral("fraFlow"));
    auto *flowLayout = new QVBoxLayout(flowBox);
    static const char *const flows[4] = {"None", "Xon/Xoff", "RTS", "Xon/RTS"};
    for (int i = 0; i < 4; ++i) {
        m_optFlow[i] = new QRadioButton(QString::fromLatin1(flows[i]));
        m_optFlow[i]->setObjectName(QStringLiteral("optFlow(%1)").arg(i));
        flowLayout->addWidget(m_optFlow[i]);
        connect(m_optFlow[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                m_flow = i;
        });
    }

    auto *form = new QFormLayout;
    form->addRow(QvTr::tr("端口："), m_port);
    form->addRow(QString(), m_device);
    form->addRow(QvTr::tr("波特率："), m_speed);
    form->addRow(QvTr::tr("数据位："), m_dataBits);
    form->addRow(QvTr::tr("奇偶校验："), m_parity);
    form->addRow(QvTr::tr("停止位："), m_stopBits);

    auto *ok = new QPushButton(QvTr::tr("确定"));
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QvTr::tr("取消"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(flowBox);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    setLayout(top);
    resize(420, 340);

    connect(m_port, &QComboBox::currentTextChanged, this, &FrmProper::updateDevice);
    connect(ok, &QPushButton::clicked, this, &FrmProper::onOk);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    dialogKeys(this, [ok] { return ok; }, cancel);
    refreshPorts();
    m_portTimer = new QTimer(this);
    m_portTimer->setInterval(1000);
    connect(m_portTimer, &QTimer::timeout, this, [this] {
        if (serialFolderStamp(serialDeviceFolder()) != m_portStamp)
            refreshPorts();
    });
    m_portTimer->start();
    preselect();
    instances()[m_ctx.session] = this;
}

FrmProper::~FrmProper()
{
    if (instances().value(m_ctx.session) == this)
        instances().remove(m_ctx.session);
}

QString FrmProper::chosenPort() const
{
    const QString t = m_port->currentText().trimmed();
    return Port::comNumber(t) ? QStringLiteral("Com%1").arg(Port::comNumber(t)) : t;
}

QStringList FrmProper::foundDevices() const
{
    QStringList list;
    for (int i = 0; i < m_port->count(); ++i)
        if (m_port->itemData(i, kFoundDeviceRole).toBool())
            list << m_port->itemText(i);
    return list;
}

QString FrmProper::deviceNote(const QString &path) const
{
    const int i = m_port->findText(path);
    return i >= 0 ? m_port->itemData(i, kDeviceNoteRole).toString() : QString();
}

void FrmProper::refreshPorts()
{
    // Not while the operator has the list open: the next look does it.
    if (m_port->view()->isVisible())
        return;
    m_portStamp = serialFolderStamp(serialDeviceFolder());
    const QList<SerialDevice> devices = devicesHere();
    // What the operator picked or is typing stays as it is.
    const QString typed = m_port->currentText();
    const int cursor = m_port->lineEdit()->cursorPosition();
    const bool picked = m_port->currentIndex() >= 0 && m_port->itemText(m_port->currentIndex()) == typed;
    {
        const QSignalBlocker block(m_port);
        for (int i = m_port->count() - 1; i >= 0; --i)
            if (m_port->itemData(i, kFoundDeviceRole).toBool())
                m_port->removeItem(i);
        int at = m_port->findText(Port::simName());
        if (at < 0)
            at = m_port->count();
        for (const SerialDevice &d : devices) {
            if (m_port->findText(d.path) >= 0)
                continue;
            m_port->insertItem(at, d.path);
            m_port->setItemData(at, true, kFoundDeviceRole);
            m_port->setItemData(at, d.note(), kDeviceNoteRole);
            m_port->setItemData(at, d.note(), Qt::ToolTipRole);
            ++at;
        }
        const int again = picked ? m_port->findText(typed) : -1;
        m_port->setCurrentIndex(again);
        if (again < 0)
            m_port->setEditText(typed);
        m_port->lineEdit()->setCursorPosition(cursor);
    }
    updateDevice();
}

void FrmProper::updateDevice()
{
    const QString p = chosenPort();
    // Through a serial device server the server's own settings run the line: say so rather than
    // seem to apply speed, parity and flow control to a network connection.
    if (TcpLink::isTcp(p))
        m_device->setText(QvTr::tr("网络连接：%1（经串口服务器；波特率、校验、数据位、停止位和流控制以串口服务器的设置为准，这里的设置对网络连接不起作用）").arg(p));
    else if (p.isEmpty())
        m_device->setText(QString());
    else if (const QString note = deviceNote(p); !note.isEmpty())
        m_device->setText(QvTr::tr("打开设备：%1（%2）").arg(Port::deviceFor(p), note));
    else
        m_device->setText(QvTr::tr("打开设备：%1").arg(Port::deviceFor(p)));
}

void FrmProper::preselect()
{
    // The settings string is read by position: "9600,n,8,1", or "115200,e,8,1.5" whose
    // stop bits take two characters more.
    const QString s = m_ctx.port->settingsString();
    const int L = static_cast<int>(s.size());
    const int p = s.contains(QLatin1Char('.')) ? 2 : 0;
    m_speed->setCurrentIndex(-1);
    m_speed->setEditText(s.left(std::max(0, L - p - 6)));
    if (const int idx = m_speed->findText(m_speed->currentText()); idx >= 0)
        m_speed->setCurrentIndex(idx);
    const QChar parity = (L - p - 4 >= 1) ? s.at(L - p - 4 - 1) : QChar();
    static const int codes[5] = {2, 1, 0, 3, 4};
    const int pi = parity.isNull() ? -1 : static_cast<int>(parityLetters().indexOf(parity));
    if (pi >= 0) {
        m_parity->setCurrentIndex(pi);
        m_ctx.session->ParityCode = codes[pi];
    }
    if (L - p - 2 >= 1) {
        const int di = m_dataBits->findText(s.mid(L - p - 2 - 1, 1));
        m_dataBits->setCurrentIndex(di);
        if (di < 0)
            m_dataBits->setEditText(s.mid(L - p - 2 - 1, 1));
    }
    const int si = m_stopBits->findText(s.right(p + 1));
    m_stopBits->setCurrentIndex(si);
    if (si < 0)
        m_stopBits->setEditText(s.right(p + 1));

    const int n = m_ctx.port->commPort();
    if (n >= 1 && n <= 30) {
        m_port->setCurrentIndex(n - 1);
    } else {
        const int i = m_port->findText(m_ctx.port->spec());
        if (i >= 0)
            m_port->setCurrentIndex(i);
        else
            m_port->setEditText(m_ctx.port->spec());
    }
    updateDevice();
    const int flow = std::clamp(m_ctx.port->line().flow, 0, 3);
    m_optFlow[flow]->setChecked(true);
    m_flow = flow;
}

void FrmProper::onOk()
{
    Port &port = *m_ctx.port;
    Prompter &prompter = *m_ctx.prompter;
    // The whole choice is checked before anything changes: a refusal leaves the port as it
    // was and stores nothing.
    const int pi = m_parity->findText(m_parity->currentText().trimmed());
    const QString letter = pi >= 0 ? QString(parityLetters().at(pi)) : QString();
    const QString text = QStringLiteral("%1,%2,%3,%4")
                             .arg(m_speed->currentText().trimmed(), letter, m_dataBits->currentText().trimmed(),
                                  m_stopBits->currentText().trimmed());
    QString error;
    auto line = LineSettings::parse(text, &error);
    if (!line) {
        prompter.warn(this, appTitle(), error);
        return;
    }
    line->flow = m_flow;
    // Settings the serial service would quietly run otherwise (data bits 4 run as 8,
    // Xon/RTS as Xon/Xoff) are refused, whichever port is chosen.
    if (const QString why = Port::unsupported(*line); !why.isEmpty()) {
        prompter.warn(this, appTitle(), why);
        return;
    }
    // 1. Another port: close the old one and take the new one (not opened here).
    const QString chosen = chosenPort();
    const bool samePort = Port::comNumber(chosen) ? Port::comNumber(chosen) == port.commPort() : chosen == port.spec();
    if (!samePort) {
        if (!Port::exists(chosen, &error)) {
            prompter.warn(this, appTitle(), error);
            return; // the old port stays selected
        }
        m_ctx.bus->close();
        if (!port.select(chosen, &error)) {
            prompter.warn(this, appTitle(), error);
            return;
        }
    }
    // 2 and 3. The settings string and the flow control.
    if (!port.applyLine(*line, &error)) {
        prompter.warn(this, appTitle(), error);
        return;
    }
    // 4. The per-user store (written, never read back).
    QSettings store(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    store.beginGroup(settingsGroup());
    store.setValue(QStringLiteral("Settings"), port.settingsString());
    store.setValue(QStringLiteral("CommPort"), port.commPort() ? QString::number(port.commPort()) : port.spec());
    store.setValue(QStringLiteral("Handshaking"), QString::number(port.line().flow));
    store.setValue(QStringLiteral("Echo"), m_echo ? QStringLiteral("True") : QStringLiteral("False"));
    store.endGroup();
    store.sync();
    // 5 and 6. Close; the opener shows the search dialog, whose labels follow the port.
    close();
    emit applied();
}

FrmProper *showSerialDialog(Context &ctx, bool *created)
{
    FrmProper *d = instances().value(ctx.session);
    if (d && !d->isVisible())
        d = nullptr; // closed, about to go
    if (created)
        *created = !d;
    if (!d) {
        d = new FrmProper(ctx);
        centreOnScreen(d);
    }
    showOver(d, ctx.mainWindow);
    return d;
}

} // namespace qv
