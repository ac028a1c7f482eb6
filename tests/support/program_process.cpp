/*
 * Starts the program in a process of its own and finds its windows, for tests that drive it from
 * outside. StartProgram quotes the program's path, launches it with CreateProcessA, then polls
 * through WaitUntil until FindProcessWindow sees its main window. FindProcessWindow hands a
 * WindowQuery to EnumWindows, and MatchWindow fills in its Found field. WindowsPath turns the
 * build's Unix paths into Windows ones, and PostKey fakes a key press.
 */
#include "tests/support/program_process.h"

#include <cstring>

namespace {

// EnumWindows carries this struct's address to MatchWindow as its LPARAM, and Found stays null
// until a window matches.
struct WindowQuery {
  DWORD ProcessId;
  const char* ClassName;
  const char* Title;  // null: any
  HWND Found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter) {
  auto& query = *reinterpret_cast<WindowQuery*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // Returning TRUE lets EnumWindows go on to the next window; only visible windows of the given
  // process are checked further.
  if (owner != query.ProcessId || !IsWindowVisible(window)) return TRUE;
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (std::strcmp(name, query.ClassName) != 0) return TRUE;
  if (query.Title) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    if (std::strcmp(text, query.Title) != 0) return TRUE;
  }
  // Returning FALSE stops the enumeration, so the first match EnumWindows reaches is kept.
  query.Found = window;
  return FALSE;
}

}  // namespace

std::string WindowsPath(std::string path) {
  // "/tmp/b/m.exe" becomes "Z:/tmp/b/m.exe", then "Z:\tmp\b\m.exe" in the loop; a relative path
  // only has its slashes turned.
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string ProgramExeWindowsPath() { return WindowsPath(MORVANE_EXE_PATH); }

HWND FindProcessWindow(DWORD processId, const char* className, const char* title) {
  WindowQuery query{processId, className, title, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&query));
  return query.Found;
}

void PostKey(HWND window, UINT key) {
  // Repeat count 1 is in bits 0 to 15, and the scan code is in bits 16 to 23.
  const LPARAM down = 1 | (static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16);
  PostMessageA(window, WM_KEYDOWN, key, down);
  // Bits 30 and 31 mark the key as down before and now going up.
  PostMessageA(window, WM_KEYUP, key, down | static_cast<LPARAM>(0xC0000000u));
}

testing::AssertionResult StartProgram(PROCESS_INFORMATION* process, HWND* main, const std::string& arguments,
                                      const std::string& program) {
  std::string command = program;
  // Quoting keeps a path with spaces as a single argument.
  command.insert(0, 1, '"').push_back('"');
  if (!arguments.empty()) command.append(" ").append(arguments);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, process)) {
    return testing::AssertionFailure() << "error " << GetLastError() << " starting " << command;
  }
  // The assignment inside the lambda leaves the found handle in *main; a null result keeps the
  // poll going.
  if (!WaitUntil([&] { return (*main = FindProcessWindow(process->dwProcessId, "MorvaneMainWindow", "Morvane")); })) {
    return testing::AssertionFailure() << "no window \"Morvane\" appeared";
  }
  // Measured once the program has skinned its window and waits for input.
  WaitForInputIdle(process->hProcess, 10000);
  return testing::AssertionSuccess();
}
