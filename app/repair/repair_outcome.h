// What a repair of the IDE's linker configuration came to, and why it failed.
#pragma once

enum class RepairOutcome { NotInstalled, Repaired, RepairFailed };

// Why a repair failed, or why a folder the user named is not taken for an IDE. None: no
// failure. Each cause tells the user something different to do.
enum class RepairCause {
  None,
  LinkerMissing,       // <ide>VC98linker\Bin\link.exe is not a file
  ToolsMissing,        // <ide>tools is not a folder
  LinkIniInUse,        // another program holds link.ini open
  NotPlainFile,        // link.ini, or a folder on its way, is a link or not a plain file
  LinkIniReadOnly,     // link.ini bears the read-only attribute
  OldUnreadable,       // the old link.ini is there but could not be read
  AccessDenied,        // writing was denied; administrator rights were declined or cannot help
  NamesTaken,          // every temporary name beside link.ini is taken
  WriteFailed,         // the write failed for another reason (a full disk, a device error)
  ElevatedFailed,      // the run with administrator rights failed, or wrote something else
  VirtualStoreFailed,  // the user's VirtualStore copy of link.ini could not be brought up to date
  // Only for a folder or file the user named (dropped, or given at start):
  PathTooLong,  // longer than the system's path limit
  PathNotGbk,   // holds characters the program's code page cannot spell
  NetworkPath,  // on a network share or a network drive
  PathMissing,  // no such file or folder (a drive that is gone, say)
};
