/*
 * Turns a table view into CSV rows and adds an export action to the view's context menu.
 * LinhasDaGrade collects the visible columns in the order shown and passes them, with the model,
 * to csv::LinhasDoModelo. ExportaGrade asks for a path through the installed Dialogos, writes the
 * rows with csv::Grava under a busy cursor and reports any failure. OfereceExportacao marks each
 * grid with a dynamic property, so the action is added only once.
 */
#include "ui/exportacao.h"

#include "exchange/csv.h"
#include "ui/dialogos.h"
#include "ui/ocupado.h"

#include <QAction>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>

namespace tvx {

namespace {

// Name of the dynamic property that marks a grid whose menu already holds the action.
const char *const kOferecida = "tvxExportaCsv";

} // namespace

QList<QStringList> LinhasDaGrade(QTableView *grade)
{
    QList<int> colunas;
    const QHeaderView *cabecalho = grade->horizontalHeader();
    // Visual positions are walked and mapped to logical columns, so moved columns come out in the
    // order shown; if column 2 was dragged to the front, the list starts with 2.
    for (int v = 0; v < cabecalho->count(); ++v) {
        const int c = cabecalho->logicalIndex(v);
        if (!grade->isColumnHidden(c))
            colunas << c;
    }
    return csv::LinhasDoModelo(*grade->model(), colunas);
}

bool ExportaGrade(QTableView *grade, const QString &sugestao)
{
    if (!grade->model())
        return false;
    QString nome = sugestao;
    if (nome.isEmpty()) {
        // The default file name comes from the window title, with characters that file names
        // forbid replaced by spaces. For example, "Contas a pagar: 2004" becomes "Contas a pagar
        // 2004.csv" once simplified() collapses the double space.
        nome = grade->window()->windowTitle();
        nome.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral(" "));
        nome = nome.simplified();
        if (nome.isEmpty())
            nome = QStringLiteral("lista");
        nome += QStringLiteral(".csv");
    }
    const QString caminho =
        dialogos().arquivoSalvar(QStringLiteral("Exportar para CSV"), QStringLiteral("Arquivos CSV (*.csv)"), nome);
    if (caminho.isEmpty())
        return false;
    QString erro;
    bool gravou = false;
    {
        CursorOcupado ocupado;
        gravou = csv::Grava(caminho, LinhasDaGrade(grade), &erro);
    }
    if (!gravou)
        dialogos().erro(erro);
    return gravou;
}

void OfereceExportacao(QTableView *grade)
{
    if (grade->property(kOferecida).toBool())
        return;
    // A grid with a menu of its own keeps it.
    if (grade->contextMenuPolicy() == Qt::CustomContextMenu || grade->contextMenuPolicy() == Qt::NoContextMenu
        || grade->contextMenuPolicy() == Qt::PreventContextMenu)
        return;
    grade->setProperty(kOferecida, true);
    grade->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The action is owned by the grid, so it lives exactly as long as the grid.
    auto *acao = new QAction(QStringLiteral("Exportar para CSV…"), grade);
    QObject::connect(acao, &QAction::triggered, grade, [grade] { ExportaGrade(grade); });
    grade->addAction(acao);
}

void OfereceExportacaoEmTodas(QWidget *janela)
{
    for (QTableView *grade : janela->findChildren<QTableView *>())
        OfereceExportacao(grade);
}

} // namespace tvx
