// "Declarativas": one check box per statement of annex "1A" in force today.
#include "forms/register/frmComunicaciones.h"

#include "data/cDataComunicaciones.h"
#include "data/cDataComun.h"
#include "forms/register/cDeclarativasRegistro.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {
// Spacings and heights are given in twips and turned into pixels with this factor. Integer
// division makes 50 into 3 pixels and 600 into 40.
constexpr int kTwipsPorPixel = 15;
}

void frmComunicaciones::ConstruirDeclarativas(QWidget* pagina) {
    auto* v = new QVBoxLayout(pagina);
    SSDeclarativas = new QGroupBox(pagina);
    SSDeclarativas->setObjectName(QStringLiteral("SSDeclarativas"));
    listaDeclarativas_ = new QVBoxLayout(SSDeclarativas);
    listaDeclarativas_->setSpacing(50 / kTwipsPorPixel);
    listaDeclarativas_->addStretch();
    v->addWidget(SSDeclarativas);
}

void frmComunicaciones::CrearDeclarativas() {
    // CargarDeclarativas calls this on every load. The previous boxes are deleted first so that
    // they do not pile up in the frame.
    qDeleteAll(chkDeclarativas_);
    chkDeclarativas_ = DeclarativasRegistro::Crear(SSDeclarativas, listaDeclarativas_, QStringLiteral("1A"), {},
                                                   SSDeclarativas->font());
    for (QCheckBox* c : chkDeclarativas_) {
        c->setMinimumHeight(600 / kTwipsPorPixel);
        VigilarCambiosControl(c);
    }
}

void frmComunicaciones::CargarDeclarativas(double n) {
    CrearDeclarativas();
    QStringList ids;
    for (db::Recordset r = gDataComunicaciones->ObtenerDeclarativas(n); !r.isEOF(); r.MoveNext())
        ids << r["ID_DECLARATIVA"].str();
    DeclarativasRegistro::Marcar(chkDeclarativas_, ids);
}

void frmComunicaciones::GuardarDeclarativas(double n) {
    // The stored statements of n are removed first; DeclarativasRegistro::Guardar then writes from
    // the current boxes.
    gDataComun->EliminarDeclarativas(n, true);
    DeclarativasRegistro::Guardar(chkDeclarativas_, 0, n);
}
