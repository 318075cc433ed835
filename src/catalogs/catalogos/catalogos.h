// The nine catalog screens. Each is its catalog's description (catalogos.cpp)
// on one of the two shared layouts, with its table under its own name.
#pragma once

#include "catalogs/catalogos/catalogo.h"

namespace tvx {

// The descriptions, for whoever needs the catalogs' texts and rules.
extern const Catalogo kCatAssunto, kCatNatureza, kCatRito, kCatVara, kCatProced, kCatArea, kCatForum, kCatAdvContra,
    kCatPContra;

class TFmAssuntos : public TFmCatalogoGrade {
    Q_OBJECT
public:
    explicit TFmAssuntos(store::Database &db, QWidget *parent = nullptr);
    store::Table &tblAssunto;
};

class TFmNatureza : public TFmCatalogoGrade {
    Q_OBJECT
public:
    explicit TFmNatureza(store::Database &db, QWidget *parent = nullptr);
    store::Table &tblNatureza;
};

class TFmRito : public TFmCatalogoGrade {
    Q_OBJECT
public:
    explicit TFmRito(store::Database &db, QWidget *parent = nullptr);
    store::Table &tblRito;
};

class TFmVara : public TFmCatalogoGrade {
    Q_OBJECT
public:
    explicit TFmVara(store::Database &db, QWidget *parent = nullptr);
    store::Table &tblVara;
};

class TFmProced : public TFmCatalogoGrade {
    Q_OBJECT
public:
    explicit TFmProced(store::Database &db, QWidget *parent = nullptr);
    store::Table &tblProced;
};

class TFmArea : public TFmCatalogoGrade {
    Q_OBJECT
public:
    explicit TFmArea(store::Database &db, QWidget *parent = nullptr);
    store::Table &tblArea;
};

class TFmForum : public TFmCatalogoFicha {
    Q_OBJECT
public:
    explicit TFmForum(store::Database &db, QWidget *parent = nullptr);
    store::Table &tblForum;
};

class TFmAdvContra : public TFmCatalogoFicha {
    Q_OBJECT
public:
    explicit TFmAdvContra(store::Database &db, QWidget *parent = nullptr);
    store::Table &tblAdvContra;
};

class TFmPContra : public TFmCatalogoFicha {
    Q_OBJECT
public:
    explicit TFmPContra(store::Database &db, QWidget *parent = nullptr);
    store::Table &tblContra;
};

} // namespace tvx
