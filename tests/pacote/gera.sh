#!/usr/bin/env bash
# Makes the .deb from the build tree into OUT, as scripts/package does into build/.
#   gera.sh BUILD OUT
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out"
rm -rf "$out/_CPack_Packages"
ls "$out"/tarvex_*.deb
