#!/usr/bin/env bash
# Debian's own checks on the package: no errors; warnings and notes are shown.
#   lintian.sh DEBDIR
set -euo pipefail
deb=$(ls "$1"/tarvex_*.deb)
status=0
saida=$(lintian --info --display-info --fail-on error "$deb" 2>&1) || status=$?
printf '%s\n' "$saida" | grep -v '^running with root privileges' || true
if ((status != 0)); then
  echo "lintian: o pacote tem erros (linhas E: acima)." >&2
  exit 1
fi
echo "lintian: nenhum erro."
