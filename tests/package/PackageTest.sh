#!/usr/bin/env bash
# Builds the Debian package from a built tree, checks it with lintian (inside
# scripts/package), looks at what it holds, unpacks it into a scratch root and runs both
# programs from there.
#   PackageTest.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1"
build="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

deb="$("$src/scripts/package" --no-build "$build" "$scratch/out" | tail -n 1)"
[ -f "$deb" ] || fail "no package was made"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# What it holds.
contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for path in ./usr/bin/vintra ./usr/bin/vintra-convert ./usr/share/applications/vintra.desktop \
  ./usr/share/icons/hicolor/scalable/apps/vintra.svg ./usr/share/metainfo/example.vintra.Vintra.metainfo.xml \
  ./usr/share/man/man1/vintra.1.gz ./usr/share/man/man1/vintra-convert.1.gz ./usr/share/doc/vintra/copyright \
  ./usr/share/doc/vintra/changelog.gz; do
  grep -qx -- "$path" <<<"$contents" || fail "the package lacks $path"
done
# Its dependencies come from the programs: the media and window libraries among them.
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libavcodec libavformat libswscale libqt6widgets6 libqt6multimedia6 libjpeg62-turbo; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
version="$(dpkg-deb -f "$deb" Version)"

# Installed into a scratch root, both programs answer from there, without a display.
dpkg -x "$deb" "$scratch/root"
gui="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$scratch/root/usr/bin/vintra" --version)"
[ "$gui" = "vintra $version" ] || fail "vintra --version said '$gui', the package is $version"
cli="$(XDG_CONFIG_HOME="$scratch/config" "$scratch/root/usr/bin/vintra-convert" --version)"
[ "$cli" = "vintra-convert $version" ] || fail "vintra-convert --version said '$cli', the package is $version"

# The metadata as the desktop's tools read it.
appstreamcli validate --no-net "$scratch/root/usr/share/metainfo/example.vintra.Vintra.metainfo.xml" >/dev/null ||
  fail "appstreamcli finds faults in the metainfo"
desktop-file-validate "$scratch/root/usr/share/applications/vintra.desktop" || fail "the desktop entry has faults"

# The manual pages render without complaints and name every option the programs know.
for page in vintra vintra-convert; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$scratch/root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$page.1 renders with warnings: $warnings"
done
convert_page="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$scratch/root/usr/share/man/man1/vintra-convert.1.gz" 2>/dev/null)"
for option in $(XDG_CONFIG_HOME="$scratch/config" "$scratch/root/usr/bin/vintra-convert" --help | grep -o -- '--[a-z-]*' | sort -u); do
  grep -q -- "$option" <<<"$convert_page" || fail "vintra-convert.1 does not describe $option"
done
gui_page="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$scratch/root/usr/share/man/man1/vintra.1.gz" 2>/dev/null)"
for option in $("$scratch/root/usr/bin/vintra" --help | grep -o -- '--[a-z-]*' | sort -u); do
  grep -q -- "$option" <<<"$gui_page" || fail "vintra.1 does not describe $option"
done
echo "package checked"
