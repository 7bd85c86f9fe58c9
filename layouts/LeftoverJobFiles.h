#pragma once

namespace klb {

// ImpKlb.csv holds the names, addresses and phones of every record of a job, and the symbol
// images in TempDM carry the same data encoded. A job removes ImpKlb.csv when it ends, but a
// job killed on the way (a crash, kill -9, a power cut) leaves both behind until the next job.
// At start the station removes them: ImpKlb.csv (and a half-written copy of it), and every
// image in TempDM. Both are made anew by the next job. It does so only when the program
// folder's job lock is free at once, so a job of another process of the station is never
// robbed of its files; returns whether it looked at all.
bool removeLeftoverJobFiles();

} // namespace klb
