// A framed group of radio buttons with one index, as the report dialogs use
// for their choices (destination, which report).
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace tvx {

class GrupoOpcoes : public QGroupBox {
    Q_OBJECT
public:
    GrupoOpcoes(const QString &titulo, const QStringList &itens, QWidget *parent = nullptr);

    int itemIndex() const;       // -1 when none is checked
    void setItemIndex(int index);
    int count() const;
    QRadioButton *botao(int index) const;

signals:
    void mudou(int index);

private:
    QButtonGroup *m_grupo;
};

} // namespace tvx
