#!/usr/bin/env bash
# Runs a command with a private Wine prefix on a virtual X display, then stops both,
# whatever the command's outcome.
#
#   scripts/with-wine.sh [--screen WxH] COMMAND...
#
# WINEPREFIX defaults to build/wine in the repository. When DISPLAY is unset (CI, a
# console) an Xvfb of our own is started; TOVRIN_OWN_XVFB=1 forces one even when a
# display exists, so tests never draw on the developer's screen.
#
# Where the kernel runs no 32-bit code, the command runs in a user and mount namespace
# of its own, in which qemu-i386 is registered for 32-bit Linux programs in a private
# binfmt_misc: 32-bit Wine then runs there, and nothing outside is affected. Both Wines
# share the one 64-bit prefix.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
if "$repo/scripts/wine-loader.sh" --emulated && [[ -z ${TOVRIN_I386_EMULATED:-} ]]; then
  export TOVRIN_I386_EMULATED=1
  exec unshare --user --map-root-user --mount --fork "$0" "$@"
fi
if [[ -n ${TOVRIN_I386_EMULATED:-} && ! -e /proc/sys/fs/binfmt_misc/tovrin-i386 ]]; then
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  # The i386 ELF header (executables and shared objects); F: the emulator is opened now,
  # so it runs whatever the namespace later mounts.
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  echo ":tovrin-i386:M::$magic:$mask:/usr/bin/qemu-i386:F" >/proc/sys/fs/binfmt_misc/register
  /lib/ld-linux.so.2 --version >/dev/null 2>&1 || { echo "with-wine: qemu-i386 does not run 32-bit code" >&2; exit 1; }
fi
screen=1280x1024
if [[ ${1:-} == --screen ]]; then screen=$2; shift 2; fi

export WINEPREFIX=${WINEPREFIX:-$repo/build/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
# The loader that makes the prefix (a 64-bit one, in which 32-bit programs run too).
export TOVRIN_WINE=${TOVRIN_WINE:-$("$repo/scripts/wine-loader.sh" win64)}
# Programs and tests see the Chinese texts through the wide API; keep the ANSI code
# page a Western one so nothing depends on the system locale being Chinese.
export LANG=${TOVRIN_LANG:-en_US.UTF-8}

xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

if [[ -z ${DISPLAY:-} || ${TOVRIN_OWN_XVFB:-0} == 1 ]]; then
  for n in $(seq 91 130); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    break
  done
  [[ -n $xvfb_pid ]] || { echo "with-wine: no free X display" >&2; exit 1; }
  for _ in $(seq 50); do
    [[ -e /tmp/.X11-unix/X${DISPLAY#:} ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "with-wine: Xvfb failed" >&2; exit 1; }
    sleep 0.1
  done
fi

# The prefix is made once and stamped with the version of its set-up; a prefix of
# another version (one made before 32-bit code could run here, say, which has no 32-bit
# system files) is made anew.
prefix_version=4
if [[ -d $WINEPREFIX && "$(cat "$WINEPREFIX/.tovrin-ready" 2>/dev/null)" != "$prefix_version" ]]; then
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
fi
if [[ ! -f $WINEPREFIX/.tovrin-ready ]]; then
  mkdir -p "$WINEPREFIX"
  "$TOVRIN_WINE" wineboot --init >/dev/null 2>&1
  wineserver -w
  # A virtual desktop: without a window manager, showing a hidden window again can
  # block on X.
  "$TOVRIN_WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  "$TOVRIN_WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$screen" /f >/dev/null 2>&1
  # A crash must end the crashed program, not wait for a click: with Auto 0 Wine asks
  # "Do you wish to debug it?" in a message box. With Auto 1 its debugger prints a
  # backtrace and ends the program, and without the crash dialog it shows nothing.
  "$TOVRIN_WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  for view in 32 64; do
    "$TOVRIN_WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /d 1 /f \
      /reg:$view >/dev/null 2>&1
  done
  # Wine draws the caption buttons' glyphs (the close button's "x") with Marlett, which
  # this Wine finds only in the prefix's font folder; without it the glyph is an "r".
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  # The dialog fonts have no Chinese glyphs: link them to a CJK font, as a Chinese
  # Windows does, so screenshots show the program's texts.
  for face in Tahoma 'MS Shell Dlg' 'MS Shell Dlg 2' 'Microsoft Sans Serif'; do
    "$TOVRIN_WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
  done
  wineserver -w
  echo "$prefix_version" >"$WINEPREFIX/.tovrin-ready"
fi

"$@"
