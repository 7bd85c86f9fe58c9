#pragma once

#include <QDateTime>

namespace klb {

// Today's date and time. Tests fix it with FixedClock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// The clock the station reads; the system clock unless replaced. Passing nullptr restores it.
const Clock& clock();
void setClock(const Clock* clock);

} // namespace klb
