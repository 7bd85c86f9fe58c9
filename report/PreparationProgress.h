#pragma once

#include <functional>
#include <memory>

namespace klb {

// What a preparation tells while it places records, for a progress display the engine does not
// own: made when the preparation starts, told every 50 records placed, destroyed when it ends
// (also when it fails).
class PreparationProgress {
public:
    virtual ~PreparationProgress() = default;
    virtual void recordsPlaced(int count) = 0;
};

// Makes the progress display of a preparation of `records` records; nullptr shows none.
using PreparationProgressFactory = std::function<std::unique_ptr<PreparationProgress>(int records)>;

// The display every report that shows its progress uses; none until one is set (an empty
// factory restores none).
void setPreparationProgress(PreparationProgressFactory factory);
std::unique_ptr<PreparationProgress> makePreparationProgress(int records);

} // namespace klb
