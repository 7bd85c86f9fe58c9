#pragma once

#include <QList>

namespace klb {

// A wait between two steps of a job. The real one lets window messages through while it waits,
// tests record the waits and return at once.
class Pause {
public:
    virtual ~Pause() = default;
    virtual void wait(int milliseconds) = 0;
};

class EventLoopPause : public Pause {
public:
    void wait(int milliseconds) override;
};

class RecordingPause : public Pause {
public:
    void wait(int milliseconds) override { waits.append(milliseconds); }
    QList<int> waits;
};

} // namespace klb
