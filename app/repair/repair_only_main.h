// The program started with the repair argument: the repair alone, without any window.
#pragma once

// Repairs exactly the IDE directory that `arguments` (the command line after the program's
// name) names in the form of RepairArguments, once RepairTarget accepts it: writes its
// tools\link.ini, keeping the user's entries, and nothing else. Reads no registry.
// Returns the outcome's exit code; malformed arguments or a refused directory give the
// failure code, and nothing is written.
int RepairOnlyMain(const char* arguments);
