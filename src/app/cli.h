#pragma once
#include <QStringList>

namespace qv::cli {

// Headless subcommands of qvbench. Each takes the arguments after the subcommand name, prints
// to standard output and returns the process exit code.
int scan(const QStringList &args); // qvbench scan --port PORT --from A --to B [--extended] [--battery]
int dump(const QStringList &args); // qvbench dump --port PORT --address A [--model M] [--ticks N]
int record(const QStringList &args); // qvbench record --port PORT --address A --ticks N [--db FILE|postgresql://…]
int report(const QStringList &args); // qvbench report [--db FILE|postgresql://…] --session N --out FILE.pdf
int press(const QStringList &args);  // qvbench press --port PORT --address A [--set NAME=TEXT]... --press NAME [--yes]
int serve(const QStringList &args);  // qvbench serve --port PORT: JSON requests on stdin, one answer line each

} // namespace qv::cli
