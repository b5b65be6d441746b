#!/usr/bin/env bash
# Installs, as root on Debian 12, everything the builds and tests need.
# Idempotent: packages already present are skipped and apt is not touched at all
# when nothing is missing. Both Wines are installed: the 32-bit one runs tovrin.exe as
# users get it, the 64-bit one runs a 64-bit build of the same sources at native speed.
# Where the kernel runs no 32-bit code, the 32-bit Wine runs under qemu-i386 from
# qemu-user 10 (bookworm-backports; Debian 12's own 7.2 is too slow and crashes), which
# scripts/wine-loader.sh registers for i386 files inside a namespace of its own.
set -euo pipefail

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
qemu_ok() { have qemu-user && dpkg --compare-versions "$(dpkg-query -W -f='${Version}' qemu-user)" ge 1:10; }
fresh_lists=0

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  fresh_lists=1
fi

for p in cmake make g++ googletest clang libclang-rt-14-dev zip \
         g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 \
         g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
         wine wine32:i386 wine64 fonts-wine xvfb x11-utils imagemagick fonts-wqy-microhei; do
  have "$p" || need+=("$p")
done

# The backports suite, from the same mirror as the machine's own Debian entry.
backports=()
if "$(dirname "$0")/wine-loader.sh" --emulated && ! qemu_ok; then
  backports=(qemu-user)
  if ! grep -rqs 'bookworm-backports' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    mirror=$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}' | grep -m1 '/debian/\?$' || true)
    [[ -n $mirror ]] || mirror=$(grep -hsE '^deb .* bookworm ' /etc/apt/sources.list | awk '{print $2}' | head -n1)
    [[ -n $mirror ]] || { echo "setup: no Debian mirror in the apt sources" >&2; exit 1; }
    printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$mirror" >/etc/apt/sources.list.d/tovrin-backports.sources
    fresh_lists=1
  fi
fi

if ((${#need[@]} + ${#backports[@]})); then
  echo "setup: installing ${need[*]} ${backports[*]}"
  export DEBIAN_FRONTEND=noninteractive
  ((fresh_lists)) && rm -f /var/lib/apt/lists/*_Packages* 2>/dev/null || true
  apt-get update -qq >/dev/null
  ((${#need[@]})) && apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
  ((${#backports[@]})) && apt-get install -y -qq --no-install-recommends -t bookworm-backports "${backports[@]}" >/dev/null
fi
exit 0
