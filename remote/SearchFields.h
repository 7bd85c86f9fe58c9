#pragma once

#include <QStringList>

namespace klb {

// The fields a record is searched by (cmbCampoBusca), in list order; the remote system knows
// them by their index.
enum class SearchField {
    Observacao,
    EtiquetaEct,
    EtiquetaSirkLumo,
    NotaFiscal,
    NumeroPlp,
    Danfe,
    Observacao2,
};

// The item texts, by index.
const QStringList& searchFieldNames();

// The item text of an index; empty outside the list.
QString searchFieldName(int index);

} // namespace klb
