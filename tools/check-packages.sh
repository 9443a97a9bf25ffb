#!/usr/bin/env bash
# Installs the Linux build into a temporary prefix and checks the layout, renders with the installed
# ostin-render on the installed Ostin.so, builds the .deb and checks its contents and dependencies;
# with a Windows build folder also builds the zip and runs the smoke test on the DLL inside it.
set -euo pipefail

linux=${1:?usage: tools/check-packages.sh linux-build-folder [windows-build-folder]}
windows=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "$(cd "$linux" && pwd)/check-packages.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config HOME=$work/home  # nothing of the user's, and no ~/.vst
mkdir -p "$XDG_CONFIG_HOME" "$HOME"
failures=0
fail() { echo "check-packages: FAILED: $*" >&2; failures=$((failures + 1)); }
expectSame() {  # what, expected, seen
  [ "$2" = "$3" ] || fail "$1: expected
$2
seen
$3"
}

# The files an installation holds, relative to its prefix.
installed='bin/ostin-render
lib/vst/Ostin.so
share/doc/ostin/README.md'

cmake --install "$linux" --prefix "$work/prefix" >/dev/null
expectSame "installed files" "$installed" "$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort)"

# The installed program finds the installed plug-in by itself (there is none beside it).
if info=$("$work/prefix/bin/ostin-render" --info 2>&1); then
  grep -q '^effect name *"Ostin"$' <<<"$info" || fail "--info names no Ostin: $info"
  grep -q '^parameters *183$' <<<"$info" || fail "--info shows no 183 parameters"
else
  fail "installed ostin-render --info: $info"
fi
"$work/prefix/bin/ostin-render" --program 1 --bars 1 --out "$work/one.wav" --midi-out "$work/one.mid" >/dev/null ||
  fail "installed ostin-render could not render"
[ -s "$work/one.wav" ] && [ -s "$work/one.mid" ] || fail "the installed render wrote no WAV or MIDI file"

# The .deb: name, version, contents, and the libraries it depends on.
(cd "$linux" && cpack -G DEB -B "$work/deb" >"$work/cpack-deb.log" 2>&1) || cat "$work/cpack-deb.log" >&2
version=$(sed -n 's/^project(Ostin VERSION \([0-9.]*\).*/\1/p' "$here/../CMakeLists.txt")
deb=$work/deb/ostin_${version}_amd64.deb
if [ -f "$deb" ]; then
  expectSame "package name" ostin "$(dpkg-deb -f "$deb" Package)"
  expectSame "package version" "$version" "$(dpkg-deb -f "$deb" Version)"
  expectSame "packaged files" "$(sed 's|^|./usr/|' <<<"$installed")" \
    "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)"
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libc6 libstdc++6 libcairo2 libx11-6 libxfixes3 libsndfile1; do
    tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -qxF "$library" ||
      fail "the package does not depend on $library: $depends"
  done
  # The packaged programs work where the package puts them.
  dpkg-deb -x "$deb" "$work/unpacked"
  "$work/unpacked/usr/bin/ostin-render" --info >/dev/null 2>&1 || fail "the packaged ostin-render --info failed"
else
  fail "cpack made no $deb: $(ls "$work/deb" 2>/dev/null)"
fi

if [ -n "$windows" ]; then
  (cd "$windows" && cpack -G ZIP -B "$work/zip" >"$work/cpack-zip.log" 2>&1) || cat "$work/cpack-zip.log" >&2
  zip=$work/zip/Ostin-${version}-win32.zip
  if [ -f "$zip" ]; then
    expectSame "zipped files" "Ostin-${version}-win32/Ostin.dll
Ostin-${version}-win32/README.md" "$(unzip -Z1 "$zip" | grep -v '/$' | sort)"
    # The zipped DLL, as a user would unpack it, passes the export check and the smoke test.
    unzip -q "$zip" -d "$work/unzipped"
    mkdir -p "$work/smoke"
    cp "$work/unzipped/Ostin-${version}-win32/Ostin.dll" "$windows/OstinDllSmoke.exe" "$work/smoke/"
    "$here/check-dll.sh" "$work/smoke/Ostin.dll" >/dev/null || fail "the zipped DLL fails the export check"
    "$here/wine-smoke.sh" "$work/smoke" >"$work/smoke.log" 2>&1 || fail "the zipped DLL fails the smoke test: $(tail -5 "$work/smoke.log")"
  else
    fail "cpack made no $zip"
  fi
fi

if [ $failures -ne 0 ]; then
  echo "check-packages: $failures failures" >&2
  exit 1
fi
echo "check-packages: installation, .deb${windows:+ and zip} as expected ($(basename "${deb}")${windows:+, $(basename "$zip")})"
