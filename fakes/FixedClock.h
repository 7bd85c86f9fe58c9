#pragma once

#include "platform/Clock.h"

#include <QDateTime>

namespace klb {

// A clock that stays where it is set.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime moment) : moment_(std::move(moment)) {}
    QDateTime now() const override { return moment_; }
    void set(QDateTime moment) { moment_ = std::move(moment); }

private:
    QDateTime moment_;
};

} // namespace klb
