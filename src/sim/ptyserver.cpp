/*
 * Serves the simulated bus on a terminal device: openPty creates a pseudo-terminal and openDevice
 * opens an existing one. Both call close() first, put the device in raw 9600-baud mode and hand
 * the descriptor to setup(), which makes it non-blocking, starts a new session and watches it for
 * input. onReadable drains all available bytes into received(), and send writes replies straight
 * back. A read EOF or error goes through fail(), which closes the device and then emits closed
 * with the reason.
 */
#include "sim/ptyserver.h"
#include "sim/simbus.h"
#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace qv::sim {

namespace {

QString systemError(const char *what)
{
    // Reads errno itself, so it has to be called right after the failing system call, before
    // anything else can change errno.
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

bool makeRaw(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return false;
    cfmakeraw(&t);
    // CLOCAL ignores the modem control lines and CREAD enables the receiver; cfmakeraw leaves both
    // untouched.
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

void setFlags(int fd)
{
    // Non-blocking lets onReadable and send loop until EAGAIN without stalling the event loop;
    // close-on-exec keeps the descriptor out of child processes.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

} // namespace

PtyServer::PtyServer(SimBus *bus, QObject *parent) : LineServer(bus, parent) {}

PtyServer::~PtyServer() { close(); }

bool PtyServer::openPty(QString *error)
{
    close();
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        if (error)
            *error = systemError("openpty");
        return false;
    }
    char name[128] = {};
    // Neither descriptor is stored in a member yet, so both are closed here on failure.
    if (ptsname_r(master, name, sizeof name) != 0 || !makeRaw(slave)) {
        if (error)
            *error = systemError("pseudo-terminal set-up");
        ::close(master);
        ::close(slave);
        return false;
    }
    setFlags(slave);
    m_slaveFd = slave;
    m_path = QString::fromLocal8Bit(name);
    // setup owns the master from here on; the slave stays in m_slaveFd until close().
    return setup(master, error);
}

bool PtyServer::openDevice(const QString &path, QString *error)
{
    close();
    // O_NOCTTY keeps the opened device from becoming the process's controlling terminal.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = systemError(QFile::encodeName(path).constData());
        return false;
    }
    if (!makeRaw(fd)) {
        if (error)
            *error = systemError("not a terminal");
        ::close(fd);
        return false;
    }
    m_path = path;
    return setup(fd, error);
}

bool PtyServer::setup(int fd, QString *)
{
    setFlags(fd);
    m_fd = fd;
    newSession();
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyServer::onReadable);
    return true;
}

void PtyServer::close()
{
    // close() can be called repeatedly: the notifier is deleted before its descriptor is closed,
    // and both descriptors go back to -1.
    newSession();
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_slaveFd >= 0)
        ::close(m_slaveFd);
    m_fd = m_slaveFd = -1;
}

void PtyServer::fail(const QString &why)
{
    close();
    emit closed(why);
}

void PtyServer::onReadable()
{
    QByteArray in;
    char buf[4096];
    for (;;) {
        // Reading until EAGAIN passes a burst that arrives in several pieces to received() in one
        // call.
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0) {
            in.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // EOF or EIO: the other side of the device is gone for good.
        fail(n == 0 ? QStringLiteral("device closed") : systemError("read"));
        return;
    }
    received(in);
}

void PtyServer::die() { fail(QStringLiteral("link died (fault injected)")); }

void PtyServer::send(const QByteArray &bytes)
{
    if (m_fd < 0)
        return;
    logSent(bytes);
    qsizetype done = 0;
    bool flushed = false;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // The slave's input queue is flushed at most once per reply; if the write blocks again,
        // the rest is dropped.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && m_slaveFd >= 0 && !flushed) {
            // Nobody reads the slave end and its queue is full: like a bus nobody listens to,
            // the old bytes are lost.
            tcflush(m_slaveFd, TCIFLUSH);
            flushed = true;
            continue;
        }
        return; // the rest of this reply is lost on the line
    }
}

} // namespace qv::sim
