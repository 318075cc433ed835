#!/usr/bin/env bash
# scripts/servidor-escritorio against a throwaway server whose pg_hba.conf lets
# only the administrator in: the script's role, database and pg_hba.conf line
# must be enough for the program to create its tables there as that role,
# with the password from a .pgpass file. Then the refusals.
#   servidor.sh SCRIPTS TARVEX
set -euo pipefail
scripts=$1 tarvex=$2

# PostgreSQL is part of this run only when the run names a server.
if [[ -z ${TARVEX_TEST_PG:-} ]]; then
  echo "sem PostgreSQL nesta execução (TARVEX_TEST_PG vazio)"
  exit 77
fi

tmp=$(mktemp -d)
chmod 755 "$tmp"
parar() {
  [[ -s $tmp/pg-dir ]] && bash "$scripts/pg-test-server" stop "$(cat "$tmp/pg-dir")" || true
  rm -rf "$tmp"
}
trap parar EXIT
admin=$(bash "$scripts/pg-test-server" start --dir-file "$tmp/pg-dir")
pgdir=$(cat "$tmp/pg-dir")
porta=${admin##*:}
porta=${porta%%/*}

cat >"$pgdir/data/pg_hba.conf" <<HBA
local all all trust
host all postgres 127.0.0.1/32 trust
HBA
psql "$admin" -XAtqc 'SELECT pg_reload_conf()' >/dev/null

falhas=0
falha() { echo "FALHOU: $*" >&2; falhas=$((falhas + 1)); }
roda() { bash "$scripts/servidor-escritorio" --admin "$admin" "$@" >"$tmp/saida" 2>"$tmp/erro"; }

# ---- a fresh role and database ----
roda --usuario tvx_escritorio --banco escritorio_teste --servidor 127.0.0.1 --rede 127.0.0.1/32 ||
  falha "o script recusou um servidor novo: $(cat "$tmp/erro")"
cat "$tmp/saida"
url=$(sed -n 's/^  \(postgresql:\/\/.*\)$/\1/p' "$tmp/saida")
linha=$(grep -A1 '^Linha para o arquivo ~/.pgpass' "$tmp/saida" | sed -n 's/^  //p')
[[ $url == "postgresql://tvx_escritorio@127.0.0.1:$porta/escritorio_teste" ]] || falha "endereço: '$url'"
[[ $linha =~ ^127\.0\.0\.1:$porta:escritorio_teste:tvx_escritorio:[A-Za-z0-9_-]{24}$ ]] || falha "linha do .pgpass: '$linha'"
senha=${linha##*:}

psql "$admin" -XAtq -F ' ' >"$tmp/estado" <<'SQL'
SELECT r.rolcanlogin, r.rolsuper, r.rolcreatedb, r.rolcreaterole, pg_encoding_to_char(d.encoding),
       pg_get_userbyid(d.datdba), has_database_privilege('public', d.oid, 'CONNECT')
  FROM pg_roles r, pg_database d
 WHERE r.rolname = 'tvx_escritorio' AND d.datname = 'escritorio_teste'
SQL
[[ $(cat "$tmp/estado") == "t f f f UTF8 tvx_escritorio f" ]] || falha "papel e banco: $(cat "$tmp/estado")"
[[ $(grep -c "escritorio_teste *tvx_escritorio *127.0.0.1/32 *scram-sha-256" "$pgdir/data/pg_hba.conf") == 1 ]] ||
  falha "pg_hba.conf sem a linha do escritório"
grep -qF "$senha" "$pgdir/server.log" && falha "a senha foi parar no log do servidor"

# ---- the program creates its tables as that role, through ~/.pgpass ----
casa=$tmp/casa
mkdir -p "$casa"
printf '%s\n' "$linha" >"$casa/.pgpass"
chmod 600 "$casa/.pgpass"
estacao() {
  env -u PGPASSWORD -u PGPASSFILE -u PGSERVICEFILE -u TARVEX_BANCO HOME="$casa" \
    XDG_CONFIG_HOME="$casa/config" XDG_DATA_HOME="$casa/data" "$@"
}
estacao "$tarvex" --banco "$url" --criar 2>"$tmp/erro" || falha "tarvex --criar: $(cat "$tmp/erro")"
tabelas=$(estacao psql "$url" -XAtc "SELECT count(*) FROM pg_tables WHERE schemaname = 'public' AND tableowner = 'tvx_escritorio'" 2>&1) ||
  falha "o papel não entra pelo .pgpass: $tabelas"
((${tabelas:-0} > 10)) || falha "tabelas do papel no banco: '$tabelas'"
estacao psql "$url" -XAtc 'SELECT versao FROM tvx_schema' >/dev/null 2>&1 || falha "sem tvx_schema"

# ---- a second workstation set up as the README says: the address in its own
# ~/.config/Tarvex/Tarvex.conf, no --banco; it opens the tables the first made ----
casa2=$tmp/casa2
mkdir -p "$casa2/.config/Tarvex"
printf '%s\n' "$linha" >"$casa2/.pgpass"
chmod 600 "$casa2/.pgpass"
printf '[banco]\nurl=%s\n' "$url" >"$casa2/.config/Tarvex/Tarvex.conf"
env -u PGPASSWORD -u PGPASSFILE -u PGSERVICEFILE -u TARVEX_BANCO HOME="$casa2" XDG_CONFIG_HOME="$casa2/.config" \
  XDG_DATA_HOME="$casa2/.local/share" "$tarvex" --criar 2>"$tmp/erro" ||
  falha "segunda estação: $(cat "$tmp/erro")"
[[ ! -e $casa2/.local/share/Tarvex/Tarvex/tarvex.db ]] || falha "a segunda estação abriu um banco local, não o do servidor"

# ---- run again: nothing changes, no new password ----
roda --usuario tvx_escritorio --banco escritorio_teste --servidor 127.0.0.1 --rede 127.0.0.1/32 ||
  falha "segunda execução recusada: $(cat "$tmp/erro")"
grep -q "já existe; a senha dele não foi trocada" "$tmp/saida" || falha "segunda execução: $(cat "$tmp/saida")"
[[ $(grep -c "escritorio_teste *tvx_escritorio" "$pgdir/data/pg_hba.conf") == 1 ]] || falha "linha do pg_hba.conf repetida"
estacao "$tarvex" --banco "$url" --criar 2>"$tmp/erro" || falha "a senha mudou na segunda execução: $(cat "$tmp/erro")"

# ---- refusals, each leaving the server as it was ----
psql "$admin" -XAtq -c 'CREATE ROLE tvx_chefe LOGIN SUPERUSER' -c 'CREATE DATABASE de_outro'
recusa() {
  local esperado=$1; shift
  if roda "$@"; then
    falha "aceitou $*"
  elif ! grep -qF "$esperado" "$tmp/erro"; then
    falha "$*: esperava '$esperado', veio: $(cat "$tmp/erro")"
  fi
}
recusa "o usuário (papel) tvx_chefe já existe com outras configurações (superusuário)" --usuario tvx_chefe --banco novo_1
recusa "o banco de_outro já existe e pertence a postgres, não a tvx_novo" --usuario tvx_novo --banco de_outro
recusa "nome inválido" --usuario "x'; DROP ROLE postgres; --" --banco novo_2
novos=$(psql "$admin" -XAtc "SELECT (SELECT count(*) FROM pg_roles WHERE rolname = 'tvx_novo')
                                  + (SELECT count(*) FROM pg_database WHERE datname LIKE 'novo_%')")
[[ $novos == 0 ]] || falha "uma recusa deixou papel ou banco criado"
mkdir -p "$tmp/vazio"
if PATH=$tmp/vazio /bin/bash "$scripts/servidor-escritorio" --admin "$admin" 2>"$tmp/erro"; then
  falha "aceitou uma máquina sem PostgreSQL"
fi
grep -qF "o PostgreSQL não está instalado nesta máquina" "$tmp/erro" || falha "sem PostgreSQL: $(cat "$tmp/erro")"

if ((falhas > 0)); then
  exit 1
fi
echo "servidor-escritorio: tudo certo."
