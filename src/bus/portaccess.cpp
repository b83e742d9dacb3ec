/*
 * Explains, on Linux, why a serial port was refused. permissionDenied turns the port name into a
 * device path and asks access() whether the system itself refuses. examineDevice then reads the
 * device's owning group and mode, and the user's standing in that group. permissionMessage picks
 * the operator's text from those facts. On other systems only serialSystemLocation does work; the
 * rest yield nothing.
 */
#include "bus/portaccess.h"
#include "base/tr.h"
#include <QFile>
#ifdef Q_OS_LINUX
#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

namespace qv {

QString serialSystemLocation(const QString &portName)
{
    // QSerialPort's own rule on Unix.
    if (portName.startsWith(QLatin1Char('/')) || portName.startsWith(QLatin1String("./"))
        || portName.startsWith(QLatin1String("../")))
        return portName;
    // "ttyUSB0" becomes "/dev/ttyUSB0".
    return QStringLiteral("/dev/") + portName;
}

std::optional<DeviceAccess> examineDevice(const QString &path)
{
#ifdef Q_OS_LINUX
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    DeviceAccess a;
    a.device = path;
    a.gid = st.st_gid;
    // Both group bits are needed: mode 0660 passes, 0640 does not.
    a.groupReadWrite = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    if (const struct group *g = ::getgrgid(st.st_gid))
        a.group = QString::fromLocal8Bit(g->gr_name);
    else
        a.group = QString::number(st.st_gid);

    a.carried = ::getegid() == st.st_gid;
    if (!a.carried) {
        // A first call with 0 gives the count of supplementary groups; a second call that returns
        // another count leaves carried false.
        const int n = ::getgroups(0, nullptr);
        std::vector<gid_t> mine(n > 0 ? n : 0);
        if (n > 0 && ::getgroups(n, mine.data()) == n)
            for (gid_t g : mine)
                a.carried = a.carried || g == st.st_gid;
    }

    a.user = QStringLiteral("$USER");
    if (const struct passwd *pw = ::getpwuid(::geteuid())) {
        a.user = QString::fromLocal8Bit(pw->pw_name);
        a.listed = pw->pw_gid == st.st_gid;
        int n = 64;
        std::vector<gid_t> listed(n);
        // getgrouplist fails when 64 slots are too few and sets n to the count it needs; the list
        // is grown once, and a second failure counts no groups.
        if (::getgrouplist(pw->pw_name, pw->pw_gid, listed.data(), &n) < 0) {
            listed.resize(n);
            if (::getgrouplist(pw->pw_name, pw->pw_gid, listed.data(), &n) < 0)
                n = 0;
        }
        for (int i = 0; i < n; ++i)
            a.listed = a.listed || listed[i] == st.st_gid;
    }
    return a;
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

QString permissionMessage(const DeviceAccess &a)
{
    const QString head = QvTr::tr("无法打开串口 %1：没有访问权限。该设备属于用户组 %2，").arg(a.device, a.group);
    if (a.gid == 0) // joining root's group is no remedy an operator should be given
        return head + QvTr::tr("普通用户不应加入此组。请让管理员为该设备设置访问权限（例如添加 udev 规则）。");
    // Joining a group that may not read and write would not help, so this case comes before the
    // membership checks.
    if (!a.groupReadWrite)
        return head + (a.carried ? QvTr::tr("当前用户在此组中") : QvTr::tr("当前用户不在此组中"))
               + QvTr::tr("，但此组对该设备没有读写权限。请让管理员为该设备设置访问权限（例如添加 udev 规则）。");
    if (a.carried) // in the group and the group may read and write: something else refuses
        return head + QvTr::tr("当前用户在此组中，但系统仍拒绝访问。请检查该设备的访问控制设置或联系管理员。");
    // Listed but not held: the group was added after this login began.
    if (a.listed)
        return head + QvTr::tr("当前用户已加入此组，但本次登录尚未生效。请注销并重新登录（或重启计算机）后再试。");
    return head + QvTr::tr("当前用户不在此组中。请执行 sudo usermod -aG %1 %2，然后重新登录。").arg(a.group, a.user);
}

QString permissionDenied(const QString &portName)
{
#ifdef Q_OS_LINUX
    const QString path = serialSystemLocation(portName);
    // QSerialPort also says PermissionError for a device another program holds (lock file,
    // exclusive mode): only an access the system refuses is about groups.
    if (::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0 || errno != EACCES)
        return {};
    if (const auto a = examineDevice(path))
        return permissionMessage(*a);
    return {};
#else
    Q_UNUSED(portName);
    return {};
#endif
}

} // namespace qv
