// "Exportar para CSV…" on every list: what a grid shows, in its order and
// filter, written as a CSV file a spreadsheet opens with its accents right
// (UTF-8 with a BOM, ';'). Every screen offers it on its grids' context menu
// (the Menu key on the keyboard) once it is shown.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QTableView;
class QWidget;

namespace tvx {

// The titles of the columns the grid shows, in the order the user sees them,
// then every row of its list (a lazy list is read to its end).
QList<QStringList> LinhasDaGrade(QTableView *grade);
// Asks for the file and writes the grid's list to it; false when cancelled
// or when the file could not be written (the user was told why).
bool ExportaGrade(QTableView *grade, const QString &sugestao = {});
// Puts "Exportar para CSV…" in the grid's context menu (once).
void OfereceExportacao(QTableView *grade);
// The same for every grid of a window.
void OfereceExportacaoEmTodas(QWidget *janela);

} // namespace tvx
