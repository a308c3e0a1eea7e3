#!/usr/bin/env bash
# Builds the .deb from a finished build folder and checks what it holds and what it depends on.
set -euo pipefail
build="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# zstd instead of the package's gzip: the sanitizer builds' programs are large, and only the
# contents and dependencies are checked here.
(cd "$build" && cpack -G DEB -D CPACK_DEBIAN_COMPRESSION_TYPE=zstd -B "$out" >/dev/null)
deb="$(ls "$out"/tessary_*.deb)"
contents="$(dpkg-deb -c "$deb")"
for file in \
  ./usr/bin/tessary ./usr/bin/tessary-desktop \
  ./usr/share/tessary/ui/dist/index.html \
  ./usr/share/tessary/assets/brand/Geist-Regular.ttf ./usr/share/tessary/assets/brand/tessary-mark-256.png \
  ./usr/share/tessary/assets/example/Lakeside-LotF.pdf ./usr/share/tessary/assets/guide/quick-start.pdf \
  ./usr/share/applications/org.verdane.tessary.desktop ./usr/share/metainfo/org.verdane.tessary.metainfo.xml \
  ./usr/share/icons/hicolor/16x16/apps/org.verdane.tessary.png ./usr/share/icons/hicolor/512x512/apps/org.verdane.tessary.png; do
  grep -qF " $file" <<<"$contents" || { echo "the package lacks $file" >&2; exit 1; }
done
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libwebkit2gtk-4.1-0 libgtk-3-0 libqpdf29 libsqlite3-0; do
  grep -q "$library" <<<"$depends" || { echo "the package does not depend on $library: $depends" >&2; exit 1; }
done
echo "$(basename "$deb"): $(wc -l <<<"$contents") entries; Depends: $depends"
