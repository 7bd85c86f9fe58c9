/*
 * Keeps the item texts in one function-local static list, built on first use and returned by
 * reference.
 */
#include "remote/SearchFields.h"

namespace klb {

const QStringList& searchFieldNames() {
    static const QStringList names = {
        QStringLiteral("Observação"),         QStringLiteral("Etiqueta ECT"),
        QStringLiteral("Etiqueta Sirk/Lumo"), QStringLiteral("Nota Fiscal"),
        QStringLiteral("Número da PLP"),      QStringLiteral("DANFE"),
        QStringLiteral("Observação 2"),
    };
    return names;
}

QString searchFieldName(int index) {
    // QStringList::value gives an empty string for an index outside the list, such as -1 or 7.
    return searchFieldNames().value(index);
}

} // namespace klb
