#pragma once

#include <QtGlobal>

class QIODevice;

namespace hourbloom::wal {

// What SQLite will make of a write-ahead log when it next replays it. It
// replays frames from the start up to the first one that fails its checksum
// or carries other salts, and keeps the transactions committed in them;
// everything after is dropped without a word.
struct Scan
{
    bool header = false;    // a header whose checksum holds
    qint64 frames = 0;      // whole frames in the file
    qint64 valid = 0;       // frames from the start that pass their checks
    qint64 commits = 0;     // transactions committed in them
    qint64 lostCommits = 0; // commit frames of this log beyond the first broken frame
    qint64 brokenAt = -1;   // the offset of the first frame that fails, if any

    // Committed saves would be dropped: the frames after a broken one carry
    // this log's salts and a commit. A killed writer's uncommitted tail, or
    // frames left from before the log last started over, do not count.
    bool dropsCommits() const { return lostCommits > 0; }
};

// Reads the log's frame headers and checksums (the format of SQLite's
// "WAL file format"). Reads `log` from its current position to its end,
// one frame at a time.
Scan scan(QIODevice& log);

} // namespace hourbloom::wal
