/*
 * Holds the list of user rights and two reads of the Usuario table. DireitosDoUsuario lists each
 * right once; CarregaDireitos walks that list to copy a user row's flags into the session, then
 * settles the area, which can override the OutrasAreas flag it just loaded. UsuariosPorNome gives
 * the (SeqUsuario, Nome) pair of every named user in name order.
 */
#include "users/usuarios/usuarios.h"

#include "data/sessao.h"
#include "store/table.h"

namespace tvx {

using namespace Qt::StringLiterals;
using store::Table;

const QList<DireitoUsuario> &DireitosDoUsuario()
{
    // Built once on first call; each entry pairs a Usuario boolean column with its caption and the
    // TSessao member it loads, so a right added here is loaded by CarregaDireitos too.
    static const QList<DireitoUsuario> d = {
        {"Adicionar", "Adicionar registros", &TSessao::Adicionar},
        {"Editar", "Alterar registros", &TSessao::Editar},
        {"Apagar", "Remover registros", &TSessao::Apagar},
        {"Imprimir", "Imprimir relatórios", &TSessao::Imprimir},
        {"OutrosProcessos", "Ver processos de outros advogados", &TSessao::OutrosProcessos},
        {"OutrasAgendas", "Ver e alterar agendas de outros usuários", &TSessao::OutrasAgendas},
        {"OutrosHonorarios", "Ver honorários de outros advogados", &TSessao::OutrosHonorarios},
        {"OutrasAreas", "Trabalhar com processos de outras áreas", &TSessao::OutrasAreas},
        {"TelaProcAnd", "Processos e andamentos", &TSessao::TelaProcAnd},
        {"TelaPessoa", "Clientes", &TSessao::TelaPessoa},
        {"TelaContaCor", "Conta corrente", &TSessao::TelaContaCor},
        {"TelaHonor", "Honorários", &TSessao::TelaHonor},
        {"TelaIndice", "Índices financeiros", &TSessao::TelaIndice},
        {"TelaPContra", "Partes contrárias", &TSessao::TelaPContra},
        {"TelaAdvContra", "Advogados da parte contrária", &TSessao::TelaAdvContra},
        {"TelaNatAsRitPro", "Naturezas, assuntos, ritos, procedimentos e áreas", &TSessao::TelaNatAsRitPro},
        {"TelaForVar", "Fóruns e varas", &TSessao::TelaForVar},
        {"TelaUsu", "Usuários", &TSessao::TelaUsu},
        {"TelaConfig", "Configuração do sistema", &TSessao::TelaConfig},
    };
    return d;
}

void CarregaDireitos(store::Database &db, const Table &u, TSessao &s)
{
    s.UsuarioAtual = u.asInteger(u"SeqUsuario"_s);
    s.NomeUsuario = u.asString(u"Nome"_s);
    s.Supervisor = u.asBoolean(u"Supervisor"_s);
    s.Auditoria = u.asBoolean(u"Auditoria"_s);
    // Pointer-to-member assignment: the Apagar column, for one, lands in TSessao::Apagar.
    for (const DireitoUsuario &d : DireitosDoUsuario())
        s.*d.sessao = u.asBoolean(QString::fromLatin1(d.campo));
    // A user without an area, or with the blank one, works with every area.
    s.OutrasAreas = true;
    s.DescricaoArea.clear();
    s.AreaUsuario = s.BrancoArea;
    // The OutrasAreas value the loop read is restored only when the area is found in Area and
    // isn't BrancoArea; an unknown SeqArea keeps the blank area and every area open.
    if (!u.isNull(u"SeqArea"_s)) {
        const double area = u.asFloat(u"SeqArea"_s);
        Table areas(db, u"Area"_s);
        areas.open();
        if (areas.findKey({area})) {
            s.DescricaoArea = areas.asString(u"Descricao"_s);
            s.AreaUsuario = area;
            if (area != s.BrancoArea)
                s.OutrasAreas = u.asBoolean(u"OutrasAreas"_s);
        }
    }
}

QList<std::pair<int, QString>> UsuariosPorNome(store::Database &db)
{
    QList<std::pair<int, QString>> lista;
    Table usuarios(db, u"Usuario"_s);
    usuarios.setIndexName(u"indNomeUsu"_s);
    usuarios.setFilter(u"Nome <> ''"_s);
    // Rows come in name order from indNomeUsu; an empty register gives an empty list.
    for (usuarios.open(); !usuarios.eof(); usuarios.next())
        lista.append({usuarios.asInteger(u"SeqUsuario"_s), usuarios.asString(u"Nome"_s)});
    return lista;
}

} // namespace tvx
