/*
 * A single process-wide factory lives in a function-local static; makePreparationProgress returns
 * nullptr while that factory is empty.
 */
#include "report/PreparationProgress.h"

namespace klb {

namespace {
PreparationProgressFactory& installedFactory() {
    static PreparationProgressFactory factory;
    return factory;
}
} // namespace

void setPreparationProgress(PreparationProgressFactory factory) {
    installedFactory() = std::move(factory);
}

std::unique_ptr<PreparationProgress> makePreparationProgress(int records) {
    return installedFactory() ? installedFactory()(records) : nullptr;
}

} // namespace klb
