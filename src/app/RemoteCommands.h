#pragma once

namespace hourbloom {

struct StartupOptions;

// The command line's way to the running window, over the session bus: start,
// break [MIN], stop, squash, status [--json] [--follow], show. Each prints
// what happened; a command other than status starts Hourbloom first when none
// runs.
namespace remotecommands {

// Exit codes: 0 done, 1 refused or failed, 3 not running (status).
constexpr int notRunning = 3;

int run(const StartupOptions& options);

} // namespace remotecommands
} // namespace hourbloom
