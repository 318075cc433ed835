// The program speaks Brazilian Portuguese in Qt's own dialogs too: the
// default locale, Qt's translations, dates in the file dialogs, and the few
// texts Qt's Portuguese catalogue lacks.
#pragma once

#include <QTranslator>

namespace tvx {

// Before the application object exists: dates that Qt formats with the
// system's locale (the file dialogs' columns) come out Brazilian.
void PreparaLocalidade();

// After it exists: pt_BR as the default locale and Qt's catalogue with
// what it lacks. The translators must live as long as the application.
class TraducaoQt {
public:
    TraducaoQt();
    ~TraducaoQt();

private:
    class Complemento : public QTranslator {
    public:
        QString translate(const char *contexto, const char *texto, const char *desambiguacao = nullptr,
                          int n = -1) const override;
        bool isEmpty() const override { return false; }
    };
    QTranslator m_qtbase;
    Complemento m_complemento;
};

} // namespace tvx
