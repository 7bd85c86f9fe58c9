#pragma once

#include <QString>
#include <functional>

namespace klb {

struct LabelOptions;
class Report;
class SdfDataSet;

// Fetches the user logo named `usr_logo` from the update service into the program folder's
// "img" (BaixarLogo); it returns when the download has finished or failed, and says nothing
// either way. Empty: no download is tried.
using BaixarLogo = std::function<void(const QString& logoName)>;

// What every fill handler reads besides the object: the main record set (its current record is
// the one being rendered), the label options of the job's settings and the logo download.
struct FillContext {
    const SdfDataSet* records = nullptr;
    // The settings copy of the job being printed; null: the label options at their defaults.
    const LabelOptions* labels = nullptr;
    BaixarLogo baixarLogo;
    // The report whose template is being filled: a few rules depend on what else the template
    // prints (an indicia picture is only worth printing where texts go into it). Null: no
    // template is known, and those rules take the template for one that prints them.
    const Report* report = nullptr;
};

} // namespace klb
