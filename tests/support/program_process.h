// Helpers of the tests that start the real program in a process of its own and watch it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

// Milliseconds the tests give the program for anything it is to do.
inline constexpr DWORD kProgramWaitLimit = 20000;

// Asks `done` every 20 ms until it holds or `limit` milliseconds have passed; its last answer.
template <typename Condition>
bool WaitUntil(Condition done, DWORD limit = kProgramWaitLimit) {
  for (DWORD waited = 0; waited < limit; waited += 20) {
    if (done()) return true;
    Sleep(20);
  }
  return done();
}

// `path` as Windows names it: the build passes Unix paths, and Wine maps the root to drive Z:.
std::string WindowsPath(std::string path);

// The program's file as Windows names it.
std::string ProgramExeWindowsPath();

// A visible top-level window of process `processId` of class `className` (and with `title`,
// when one is given), or null.
HWND FindProcessWindow(DWORD processId, const char* className, const char* title = nullptr);

// Posts a press and release of `key` to `window`, as the keyboard would.
void PostKey(HWND window, UINT key);

// Starts the program (or its copy `program`) as a user does, with `arguments` (none by
// default: the command line is the program's quoted path alone), into `process`, and waits
// until its main window "Morvane" is there (*main) and the program waits for input. A program
// that started but showed no window is left running for the caller.
testing::AssertionResult StartProgram(PROCESS_INFORMATION* process, HWND* main, const std::string& arguments = {},
                                      const std::string& program = ProgramExeWindowsPath());
