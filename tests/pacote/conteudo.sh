#!/usr/bin/env bash
# What the package holds and declares, and that the program unpacked from it runs.
#   conteudo.sh DEBDIR VERSION
set -euo pipefail
debdir=$1 versao=$2
deb=$(ls "$debdir"/tarvex_*.deb)
erros=0
erro() { echo "ERRO: $*" >&2; erros=$((erros + 1)); }

# ---- control data ----
campo() { dpkg-deb -f "$deb" "$1"; }
[[ $(campo Package) == tarvex ]] || erro "Package é '$(campo Package)'"
[[ $(campo Version) == "$versao" ]] || erro "Version é '$(campo Version)', o projeto é $versao"
[[ $(campo Architecture) == "$(dpkg --print-architecture)" ]] || erro "Architecture é '$(campo Architecture)'"
[[ $deb == */tarvex_${versao}_$(dpkg --print-architecture).deb ]] || erro "nome do arquivo: $deb"
depende=$(campo Depends)
# Linked (found by dpkg-shlibdeps) and loaded at run time (named by hand).
for pacote in libqt6widgets6 libqt6sql6 libqt6printsupport6 libsodium23 libsqlite3-0 \
              libqt6sql6-sqlite libqt6sql6-psql libqt6svg6 qt6-translations-l10n; do
  [[ ", $depende," == *", $pacote"[\ ,]* ]] || erro "Depends não tem $pacote: $depende"
done
[[ -n $(campo Maintainer) && -n $(campo Description) ]] || erro "faltam Maintainer ou Description"

# Removing the package must leave the users' data: no maintainer scripts at all,
# and every file under /usr.
controle=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')
[[ $controle == "control md5sums " ]] || erro "arquivos de controle inesperados: $controle"
fora=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -v '^\./$' || true)
[[ -z $fora ]] || erro "arquivos fora de /usr: $fora"

# ---- files ----
raiz=$(mktemp -d)
trap 'rm -rf "$raiz"' EXIT
dpkg-deb -x "$deb" "$raiz"
for arquivo in usr/bin/tarvex usr/share/applications/tarvex.desktop \
               usr/share/icons/hicolor/scalable/apps/tarvex.svg usr/share/man/man1/tarvex.1.gz \
               usr/share/doc/tarvex/copyright usr/share/doc/tarvex/changelog.gz; do
  [[ -s $raiz/$arquivo ]] || erro "falta /$arquivo"
done
for lado in 16 22 24 32 48 64 128 256; do
  png=$raiz/usr/share/icons/hicolor/${lado}x${lado}/apps/tarvex.png
  [[ $(file -b "$png" 2>&1) == "PNG image data, $lado x $lado,"* ]] || erro "ícone ${lado}x${lado}: $(file -b "$png" 2>&1)"
done

desktop=$raiz/usr/share/applications/tarvex.desktop
desktop-file-validate "$desktop" || erro "tarvex.desktop inválido"
for linha in 'Name=Tarvex' 'Comment=Processos, clientes, prazos, agenda e finanças do escritório de advocacia' \
             'Exec=tarvex' 'Icon=tarvex' 'Categories=Office;'; do
  grep -qxF "$linha" "$desktop" || erro "tarvex.desktop não tem a linha $linha"
done

metainfo=$(ls "$raiz"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" || erro "metainfo inválido"
grep -q "<release version=\"$versao\"" "$metainfo" || erro "metainfo sem a versão $versao"
grep -q '<launchable type="desktop-id">tarvex.desktop</launchable>' "$metainfo" || erro "metainfo sem o tarvex.desktop"
zcat "$raiz/usr/share/doc/tarvex/changelog.gz" | head -n 1 | grep -qF "tarvex ($versao)" ||
  erro "changelog não começa pela versão $versao"

# ---- the unpacked program runs ----
saida=$("$raiz/usr/bin/tarvex" --versao) || erro "tarvex --versao falhou"
[[ $saida == "Tarvex $versao" ]] || erro "tarvex --versao disse '$saida'"
# Opening a database proves the run-time pieces the package depends on load.
casa=$raiz/casa
mkdir -p "$casa"
HOME=$casa XDG_CONFIG_HOME=$casa/config XDG_DATA_HOME=$casa/data \
  "$raiz/usr/bin/tarvex" --banco "sqlite:$casa/tarvex.db" --criar || erro "tarvex --criar falhou"
[[ -s $casa/tarvex.db ]] || erro "tarvex --criar não criou o banco"

if ((erros > 0)); then
  echo "$erros problema(s) no pacote $deb" >&2
  exit 1
fi
echo "pacote $deb: tudo certo."
