#pragma once

namespace hourbloom {

// Ends the process once everything of ours has been torn down, without the
// libraries' exit handlers. Qt Multimedia closes its PulseAudio connection
// there without taking the connection's lock, so a message the sound server
// sends at that moment (a sink going idle after our last stream) aborts the
// process on the way out. Buffered output is flushed and, in sanitizer builds,
// the leak check still runs.
[[noreturn]] void endProcess(int code);

} // namespace hourbloom
