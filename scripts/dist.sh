#!/usr/bin/env bash
# Packs what a user downloads: build/dist/tovrin-<version>-win32.zip with tovrin.exe (the
# 32-bit build) and the README, and SHA256SUMS beside it with the checksums of the zip
# and of tovrin.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=build/win32/bin/tovrin.exe
version=$(sed -n 's/^#define TOVRIN_VERSION_TEXT "\(.*\)"$/\1/p' build/win32/generated/tovrin_version.h)
[[ -n $version && -f $exe ]] || { echo "dist: build tovrin.exe first (make build)" >&2; exit 1; }
dist=build/dist
zip_name=tovrin-$version-win32.zip
rm -rf "$dist"
mkdir -p "$dist"
cp "$exe" README.md "$dist/"
( cd "$dist"
  zip -q -X "$zip_name" tovrin.exe README.md
  sha256sum "$zip_name" tovrin.exe >SHA256SUMS
  rm tovrin.exe README.md )
echo "dist: $dist/$zip_name ($(stat -c %s "$dist/$zip_name") bytes), $dist/SHA256SUMS:"
sed 's/^/  /' "$dist/SHA256SUMS"
