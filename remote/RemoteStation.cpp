#include "remote/RemoteStation.h"

namespace klb {

RemoteStation::RemoteStation(RemoteWindow& window, PrintJobs& jobs)
    : RemoteStation(window, jobs, systemCrontab_, eventLoopPause_) {}

RemoteStation::RemoteStation(RemoteWindow& window, PrintJobs& jobs, Crontab& crontab, Pause& pause,
                             ScheduledTask::System system)
    : task_(crontab, system), search_(window, client_), queue_(window, search_, client_, jobs),
      automatic_(window, client_, jobs, task_, pause) {}

} // namespace klb
