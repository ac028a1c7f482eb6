// What the user is told about a repair's outcome, and about a folder they named.
#pragma once

#include <string>

#include "app/repair/linker_config_repair.h"
#include "app/repair/repair_outcome.h"

struct RepairMessage {
  const char* Text;     // GBK: the first line of the box
  const char* Caption;  // GBK; nullptr: the message box's default caption
  unsigned IconKind;    // MB_ICONERROR or MB_ICONINFORMATION
};

RepairMessage RepairMessageFor(RepairOutcome outcome);

// `path` cut into lines (CR LF between them) of at most kPathLineBytes bytes, after a
// separator where one is near, never inside a GBK character: a long path does not widen the
// box beyond the screen.
inline constexpr std::size_t kPathLineBytes = 48;
std::string DisplayPath(const std::string& path);

// The two lines that name `cause` with the path it concerns and say what to do; empty for
// None.
std::string CauseLines(RepairCause cause, const std::string& path);

// The whole text of the box that tells `result`: the outcome's text (RepairMessageFor) first,
// byte for byte, then: for a failure, its cause (CauseLines); for a success, the IDE folder
// repaired; for NotInstalled, that the IDE's folder can be dropped onto the window.
std::string RepairReportText(const RepairResult& result);

// The text of the box that refuses a folder or file the user named as the IDE, for `cause`
// and the path it concerns. Shown with the caption and icon of RepairFailed.
std::string RefusedIdeText(RepairCause cause, const std::string& path);
