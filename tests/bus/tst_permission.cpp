// A serial device the user may not open: the message names the device, its group, the user's
// standing in it and the remedy.
#include "bus/portaccess.h"
#include "bus/seriallink.h"
#include <QFile>
#include <QTemporaryDir>
#include "testmain.h"
#ifdef Q_OS_LINUX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace qv;

namespace {

#ifdef Q_OS_LINUX
bool carries(gid_t gid)
{
    if (getegid() == gid)
        return true;
    gid_t mine[256];
    const int n = getgroups(256, mine);
    return std::find(mine, mine + std::max(n, 0), gid) != mine + std::max(n, 0);
}

// A named group, not root's, that this process does not hold and the user is not listed in.
std::optional<gid_t> foreignGroup()
{
    const passwd *pw = getpwuid(geteuid());
    gid_t listed[256];
    int n = 256;
    if (!pw || getgrouplist(pw->pw_name, pw->pw_gid, listed, &n) < 0)
        return std::nullopt;
    std::optional<gid_t> found;
    setgrent();
    while (const group *g = getgrent())
        if (g->gr_gid != 0 && !carries(g->gr_gid) && std::find(listed, listed + n, g->gr_gid) == listed + n) {
            found = g->gr_gid;
            break;
        }
    endgrent();
    return found;
}

QString groupName(gid_t gid) { return QString::fromLocal8Bit(getgrgid(gid)->gr_name); }
#endif

} // namespace

class TestPermission : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
#ifndef Q_OS_LINUX
        QSKIP("device groups are examined on Linux only");
#endif
        QVERIFY(m_dir.isValid());
    }

    // The remedy follows the user's standing in the group that owns the device.
    void message_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<unsigned>("gid");
        QTest::addColumn<bool>("carried");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("groupReadWrite");
        QTest::addColumn<QString>("expected");
        const QString head = QStringLiteral("无法打开串口 /dev/ttyUSB0：没有访问权限。");
        QTest::newRow("not in the group")
            << "dialout" << 20u << false << false << true
            << head + "该设备属于用户组 dialout，当前用户不在此组中。请执行 sudo usermod -aG dialout alice，然后重新登录。";
        QTest::newRow("joined, not logged in again")
            << "dialout" << 20u << false << true << true
            << head + "该设备属于用户组 dialout，当前用户已加入此组，但本次登录尚未生效。请注销并重新登录（或重启计算机）后再试。";
        QTest::newRow("group may not read and write")
            << "uucp" << 14u << false << false << false
            << head + "该设备属于用户组 uucp，当前用户不在此组中，但此组对该设备没有读写权限。请让管理员为该设备设置访问权限（例如添加 udev 规则）。";
        QTest::newRow("root's group")
            << "root" << 0u << false << false << true
            << head + "该设备属于用户组 root，普通用户不应加入此组。请让管理员为该设备设置访问权限（例如添加 udev 规则）。";
        QTest::newRow("in the group, still refused")
            << "dialout" << 20u << true << true << true
            << head + "该设备属于用户组 dialout，当前用户在此组中，但系统仍拒绝访问。请检查该设备的访问控制设置或联系管理员。";
    }
    void message()
    {
        QFETCH(QString, group);
        QFETCH(unsigned, gid);
        QFETCH(bool, carried);
        QFETCH(bool, listed);
        QFETCH(bool, groupReadWrite);
        QFETCH(QString, expected);
        const DeviceAccess a{.device = "/dev/ttyUSB0", .group = group, .gid = gid, .user = "alice",
                             .carried = carried, .listed = listed, .groupReadWrite = groupReadWrite};
        QCOMPARE(permissionMessage(a), expected);
    }

    // A file given to a group: the group's name, whether this process holds it and whether the
    // user is listed in it, and the group's read/write bits.
    void examine_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<int>("mode");
        QTest::newRow("own group, rw") << true << 0660;
        QTest::newRow("own group, no access") << true << 0;
        QTest::newRow("foreign group, rw") << false << 0660;
    }
    void examine()
    {
#ifdef Q_OS_LINUX
        QFETCH(bool, own);
        QFETCH(int, mode);
        gid_t gid = getegid();
        if (!own) {
            // Only root may give a file to a group it does not belong to.
            if (geteuid() != 0)
                QSKIP("giving a file to a group the user is not in needs root");
            const auto g = foreignGroup();
            if (!g)
                QSKIP("no group here that the user is not in");
            gid = *g;
        }
        const QString path = m_dir.filePath(QStringLiteral("dev-%1").arg(QTest::currentDataTag()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QByteArray p = QFile::encodeName(path);
        QCOMPARE(chown(p.constData(), static_cast<uid_t>(-1), gid), 0);
        QCOMPARE(chmod(p.constData(), static_cast<mode_t>(mode)), 0);

        const auto a = examineDevice(path);
        QVERIFY(a);
        QCOMPARE(a->device, path);
        QCOMPARE(a->gid, unsigned(gid));
        QCOMPARE(a->group, groupName(gid));
        QCOMPARE(a->carried, own);
        if (own && getpwuid(geteuid())->pw_gid == gid)
            QVERIFY(a->listed); // the user's primary group
        if (!own)
            QVERIFY(!a->listed);
        QCOMPARE(a->groupReadWrite, mode == 0660);
        QCOMPARE(a->user, QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
        QVERIFY(!examineDevice(m_dir.filePath(QStringLiteral("absent"))));
#endif
    }

    // A device the user may open, or one that is not there, is no permission problem (QSerialPort
    // also reports a port held by another program as a permission error).
    void notDenied()
    {
        const QString path = m_dir.filePath(QStringLiteral("open"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(permissionDenied(path).isEmpty());
        QVERIFY(permissionDenied(m_dir.filePath(QStringLiteral("absent"))).isEmpty());
        QCOMPARE(serialSystemLocation(QStringLiteral("ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(serialSystemLocation(path), path);
    }

    // Opening a device the user may not read: the serial link reports the group and the remedy.
    void serialLinkRefused()
    {
#ifdef Q_OS_LINUX
        if (geteuid() == 0)
            QSKIP("running as root: the system grants root every device, so opening cannot be refused "
                  "(the message itself is checked in message())");
        const QString path = m_dir.filePath(QStringLiteral("ttyLocked"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(chmod(QFile::encodeName(path).constData(), 0), 0);
        SerialLink link(path);
        QVERIFY(!link.open());
        QCOMPARE(link.errorString(),
                 QStringLiteral("无法打开串口 %1：没有访问权限。该设备属于用户组 %2，当前用户在此组中，但此组对该设备"
                                "没有读写权限。请让管理员为该设备设置访问权限（例如添加 udev 规则）。")
                     .arg(path, groupName(getegid())));
#endif
    }
};

QV_TEST_GUILESS_MAIN(TestPermission)
#include "tst_permission.moc"
