#include "ui/ajudantes/atalhos.h"

#include "data/dados.h"
#include "ui/dialogos.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/errors.h"
#include "store/table.h"

namespace tvx {

QString PedeDescricaoAtalho()
{
    QString descricao;
    if (!dialogos().entrada(QStringLiteral("Adicionar na lista de Atalhos"),
                            QStringLiteral("Entre com uma descrição para o Atalho :"), descricao))
        return {};
    return descricao.trimmed();
}

void IncluiAtalho(store::Table &atalhos, int tipo, double identificador)
{
    // A limit of 0 turns shortcuts off (the button is disabled then). Going
    // on would also never end: the trimming below would empty the list and
    // still find it "at the limit".
    if (Sessao->LimiteAtalhos <= 0)
        return;
    const QString descricao = PedeDescricaoAtalho();
    if (descricao.isEmpty())
        return;

    atalhos.close();
    atalhos.setIndexName(QString()); // by SeqAtalho: the oldest comes first
    atalhos.setFilter(QStringLiteral("SeqUsuario = %1").arg(Sessao->UsuarioAtual));
    atalhos.setFiltered(true);
    atalhos.open();

    if (atalhos.locate(QStringLiteral("Descricao"), descricao)) {
        dialogos().informacao(QStringLiteral("Já existe um atalho com esta descrição."));
        return;
    }
    try {
        while (atalhos.recordCount() >= Sessao->LimiteAtalhos) {
            atalhos.refresh();
            atalhos.first();
            atalhos.remove();
            atalhos.flush();
        }
        atalhos.insert();
        atalhos.setValue(QStringLiteral("Descricao"), descricao);
        atalhos.setValue(QStringLiteral("SeqUsuario"), Sessao->UsuarioAtual);
        atalhos.setValue(QStringLiteral("TipoAtalho"), tipo);
        atalhos.setValue(QStringLiteral("IDRegistro"), identificador);
        atalhos.setValue(QStringLiteral("DataAtalho"), Relogio::hoje());
        atalhos.post();
        atalhos.flush();
    } catch (const store::StoreError &e) {
        // Another workstation of the same user may hold or have removed the
        // oldest shortcut; the list stays as it is.
        if (atalhos.isEditing())
            atalhos.cancel();
        if (Dados)
            Dados->GravaLog(6, QStringLiteral("Atalho - ") + descricao);
        dialogos().erro(e.message());
    }
}

} // namespace tvx
