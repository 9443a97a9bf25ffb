# Sourced by the scripts that run the Windows build under wine.

# wine_missing NAME [TOOL ...]: true, after saying the run is skipped, when wine, wineserver or
# one of the other tools is not installed.
wine_missing() {
  local name=$1 tool
  shift
  for tool in wine wineserver "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$name: SKIPPED: $tool is not installed (tools/setup.sh installs it)"
      return 0
    fi
  done
  return 1
}

# wine_boot NAME: creates the prefix that the exported WINEPREFIX names and waits until it is
# ready. No .NET or HTML engine: nothing here needs them, and their installers only cost time.
wine_boot() {
  WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1 || {
    echo "$1: wineboot failed to create $WINEPREFIX" >&2
    return 1
  }
  wineserver -w
}
