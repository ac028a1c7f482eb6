// The program started with the repair argument: the repair alone, without any window.
#pragma once

// Runs LinkerConfigRepair, which never asks for elevation itself in this run, and returns
// its outcome as the process exit code.
int RepairOnlyMain();
