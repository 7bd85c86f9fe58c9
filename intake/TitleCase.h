#pragma once

#include <QString>

namespace klb {

// Title case as the labels print names: the whole text in small letters, then a capital for the
// first character and for every character after a blank, "(", ")", "[" or "]". Two blanks in a
// row stay two blanks. Letters outside ASCII are turned into capitals too, so "SÃO PAULO"
// becomes "São Paulo".
QString PrimeirasMaiusculas(const QString& text);

} // namespace klb
