#pragma once

#include <QString>

namespace klb {

// The folder of the running executable, always ending with '/'. Every path the station
// reads or writes is built on it by plain concatenation ("ini/KLB.ini", "img/", "ImpKlb.csv"...).
QString programFolder();

// Points the program folder somewhere else (tests use a temporary directory). An empty
// path goes back to the executable's folder.
void setProgramFolder(const QString& folder);

} // namespace klb
