#pragma once

#include <QList>
#include <QString>

class QCheckBox;
class QFont;
class QVBoxLayout;
class QWidget;

// The statements a register form offers as check boxes built at run time from the master list,
// and the rows of VORNR_DECLARATIVAS_ANEXO that keep the ticked ones.
namespace DeclarativasRegistro {

// One check box per statement of annex type `tipoAnexo` in force today (and `condicion` when not
// empty), captioned with DS_DECLARATIVA and tagged ("tag") with ID_DECLARATIVA, named
// "chkDeclarativas_1", "chkDeclarativas_2", …, added to `lista` before its last item.
QList<QCheckBox*> Crear(QWidget* marco, QVBoxLayout* lista, const QString& tipoAnexo, const QString& condicion,
                        const QFont& fuente);

// Inserts one row per ticked box for the file `expediente` or the communication `comunicacion`
// (the other one 0). The key is the largest stored + 1, taken for each row and never narrowed to
// 16 bits; run it inside the caller's save transaction.
void Guardar(const QList<QCheckBox*>& casillas, double expediente, double comunicacion);

// Ticks the boxes whose tag is one of `ids`.
void Marcar(const QList<QCheckBox*>& casillas, const QStringList& ids);

} // namespace DeclarativasRegistro
