#pragma once

namespace hourbloom {

class AppContext;
struct StartupOptions;

// The command-line data commands: each prints what it did, or why it did
// nothing, and gives the exit code.
namespace datacommands {

// --export-data: reads the store without ever writing it (beside a running
// window, in a folder that cannot be written); with --salvage, what still
// reads of a damaged store, from a copy of it.
int exportData(const StartupOptions& options);
// --import-data: the store is copied first, then replaced whole or not at all.
int importData(AppContext& context, const StartupOptions& options);
// export-ics FILE [--day]: the day's plan as a calendar file, read as
// --export-data reads, written whole or not at all.
int exportIcs(const StartupOptions& options);
// calendar list: read as --export-data reads, beside a running window.
int listCalendars(const StartupOptions& options);
// calendar add SOURCE --name NAME, calendar remove NAME: a local file is
// read at once, so the next start shows it; an address is fetched by the window.
int calendar(AppContext& context, const StartupOptions& options);

} // namespace datacommands
} // namespace hourbloom
