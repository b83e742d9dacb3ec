/*
 * Writes one recorded test session as a PDF report without a window. report() checks the arguments
 * and resolves the database target from --db or from the settings. It then opens the database
 * under the kConnection name, loads the session and hands it to write(), which writes the PDF and
 * prints one JSON line. Once the database is open, the connection is closed whatever the load
 * returns.
 */
#include "app/cli.h"
#include "app/cli_common.h"
#include "tools/records/database.h"
#include "tools/records/report.h"
#include "base/tr.h"
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QSqlDatabase>

namespace qv::cli {

namespace {

using tools::records::LoadResult;
using tools::records::Report;
using tools::records::Target;

// Connection name shared by open, QSqlDatabase::database and close, so all three reach the same
// connection.
const QString kConnection = QStringLiteral("qvreport");

// The report of a session that was read: 0 written, 2 the file could not be.
int write(const Report &report, const QString &path)
{
    QString why;
    if (!tools::records::writePdf(report, path, &why)) {
        err(QvTr::tr("无法写入报告 %1：%2").arg(QDir::toNativeSeparators(path), why));
        return 2;
    }
    // Indexed by the verdict's integer value, so the order of these names must follow the
    // verdict's enumerators.
    static const char *names[] = {"unchecked", "passed", "failed"};
    out(json(QJsonObject{{QStringLiteral("session"), report.id},
                         {QStringLiteral("out"), path},
                         {QStringLiteral("verdict"), QString::fromLatin1(names[int(report.verdict())])}})
        + '\n');
    return 0;
}

} // namespace

int report(const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QvTr::tr("不打开窗口把测试记录中的一次会话写成 PDF 测试报告（A4）：模块、自动检验各点的读数、参考值、"
        "允差与结论、发送的命令及应答、最终读数和趋势图；写好后输出一行 JSON（会话编号、文件、结论）。"
        "退出码：0 已写入，1 没有这个会话，2 参数错误或无法写入文件，3 数据库错误。"));
    const CommonOptions c;
    const QCommandLineOption db(QStringLiteral("db"),
                                QvTr::tr("测试记录数据库：SQLite 文件路径，或 postgresql://用户@主机:端口/数据库名"
                                         "（默认取设置 records/database，未设置时为用户数据文件夹中的 records.sqlite）。"),
                                QStringLiteral("FILE|URL"));
    const QCommandLineOption session(QStringLiteral("session"), QvTr::tr("会话编号（测试记录窗口的“会话”列）。"), QStringLiteral("N"));
    const QCommandLineOption output(QStringLiteral("out"), QvTr::tr("报告文件（PDF）。"), QStringLiteral("FILE.pdf"));
    p.addOptions({c.help, db, session, output, c.lang});
    const QString usage = QvTr::tr("用法：qvbench report [--db FILE|postgresql://…] --session N --out FILE.pdf");
    const auto refuse = [&usage](const QString &why) {
        err(why);
        err(usage);
        return 2;
    };
    if (const int code = parseArguments(p, c, QStringLiteral("report"), args, usage, {&session, &output}); code >= 0)
        return code;
    bool ok = false;
    // Text that is not a number fails the conversion; 0 and negative numbers fail the id < 1
    // check.
    const qint64 id = p.value(session).toLongLong(&ok);
    if (!ok || id < 1)
        return refuse(QvTr::tr("--session 应为正整数：%1").arg(p.value(session)));
    const QString path = p.value(output);
    if (path.trimmed().isEmpty())
        return refuse(QvTr::tr("--out 不能为空"));
    if (p.isSet(db) && p.value(db).trimmed().isEmpty())
        return refuse(QvTr::tr("--db 不能为空"));
    QString why;
    const auto target = p.isSet(db) ? Target::parse(p.value(db), &why) : Target::fromSettings(&why);
    if (!target)
        return refuse(why);
    // A report reads: a file that is not there is no database (opening it would make one).
    if (target->kind == Target::Kind::Sqlite && !QFileInfo::exists(target->path)) {
        err(QvTr::tr("无法打开测试记录数据库：%1（文件不存在）").arg(target->path));
        return 3;
    }
    // From here on the connection is open and must be closed before returning.
    if (!tools::records::open(*target, kConnection, &why)) {
        err(QvTr::tr("无法打开测试记录数据库：%1").arg(why));
        return 3;
    }
    int code = 0;
    {
        // Kept in an inner block so this handle and the report go out of scope before the
        // connection is closed. The false argument keeps it from trying to open the connection
        // again.
        QSqlDatabase base = QSqlDatabase::database(kConnection, false);
        Report report;
        // Each load result maps to one status: 1 when the session is absent, 3 when the read
        // fails, otherwise write's 0 or 2.
        switch (tools::records::loadReport(base, id, &report, &why)) {
        case LoadResult::NoSession:
            err(QvTr::tr("数据库 %1 中没有会话 %2").arg(target->shown()).arg(id));
            code = 1;
            break;
        case LoadResult::Failed:
            err(QvTr::tr("无法读取测试记录：%1").arg(why));
            code = 3;
            break;
        case LoadResult::Loaded:
            code = write(report, path);
            break;
        }
    }
    tools::records::close(kConnection);
    return code;
}

} // namespace qv::cli
