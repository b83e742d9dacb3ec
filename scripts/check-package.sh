#!/usr/bin/env bash
# Checks a QV Bench Debian package: its fields, the files it installs (and none it should not),
# the desktop entry and the AppStream metadata, and that the packaged programs start.
# Usage: scripts/check-package.sh build/package/qvbench_VERSION_ARCH.deb
set -euo pipefail
deb=$1
id=example.velmora.qvbench
fail() { echo "package check: $*" >&2; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = qvbench ] || fail "package name is not qvbench"
version=$(dpkg-deb -f "$deb" Version)
project=$(sed -n 's/^project(QVBench VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt")
[ "$version" = "$project" ] || fail "version $version, project $project"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libc6 libqt6widgets6 libqt6serialport6 libqt6charts6 libqt6sql6 libqt6sql6-sqlite qt6-qpa-plugins; do
  grep -q "\b$d\b" <<<"$depends" || fail "Depends lacks $d: $depends"
done
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"

contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for f in ./usr/bin/qvbench ./usr/bin/qvsim ./usr/share/applications/$id.desktop \
         ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/$id.svg \
         ./usr/share/doc/qvbench/README.md; do
  grep -qxF "$f" <<<"$contents" || fail "missing $f"
done
if grep -E '/(tst_|bench_)[^/]*$|\.a$' <<<"$contents"; then fail "tests, benchmarks or libraries packaged"; fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
desktop=$tmp/usr/share/applications/$id.desktop
grep -qx "Exec=qvbench" "$desktop" || fail "desktop entry does not start qvbench"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry's icon is not $id"
grep -q "<release version=\"$version\"" "$tmp/usr/share/metainfo/$id.metainfo.xml" || fail "metainfo lacks release $version"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "desktop entry invalid"; fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$tmp/usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
    fail "metainfo invalid: $(appstreamcli validate --no-net "$tmp/usr/share/metainfo/$id.metainfo.xml")"
fi
QT_QPA_PLATFORM=offscreen "$tmp/usr/bin/qvbench" --help >/dev/null || fail "packaged qvbench does not start"
"$tmp/usr/bin/qvsim" --help >/dev/null || fail "packaged qvsim does not start"
echo "package check: $deb passed"
