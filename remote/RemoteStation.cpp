/*
 * Builds the parts in declaration order; the short constructor hands the full one the station's
 * own system crontab and event-loop pause, declared before the parts using them.
 */
#include "remote/RemoteStation.h"

namespace klb {

RemoteStation::RemoteStation(RemoteWindow& window, SettingsModel& settings, PrintJobs& jobs)
    : RemoteStation(window, settings, jobs, systemCrontab_, eventLoopPause_) {}

RemoteStation::RemoteStation(RemoteWindow& window, SettingsModel& settings, PrintJobs& jobs,
                             Crontab& crontab, Pause& pause, ScheduledTask::System system)
    : task_(crontab, system), search_(window, settings, client_),
      queue_(window, settings, search_, client_, jobs),
      automatic_(window, settings, client_, jobs, task_, pause) {}

} // namespace klb
