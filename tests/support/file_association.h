// The .e association of the Wine prefix, for tests whose programs run in other processes
// and read HKEY_CLASSES_ROOT there. Every process of the prefix sees it: tests that set it
// take turns through a named mutex (TestTurn).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// The association, removed again at the end (one there before is put back). It goes into
// the user's classes, where Windows and newer Wine versions look first; a Wine whose
// HKEY_CLASSES_ROOT does not show them gets it in the machine's classes as well.
class Association {
 public:
  static constexpr const char* kProgId = "Morvane.EndToEnd";

  Association();
  ~Association();
  Association(const Association&) = delete;
  Association& operator=(const Association&) = delete;

  // Associates .e files with `command`; false when HKEY_CLASSES_ROOT does not show it.
  bool Register(const std::string& command);
  void Remove();

  static std::optional<std::string> DefaultValue(HKEY root, const char* subKey);

 private:
  std::vector<std::optional<std::string>> previous_;
};

// What HKEY_CLASSES_ROOT says of .e: its ProgID, or nothing.
std::optional<std::string> ClassesRootAssociation();

// The turn of one test among the test programs that change the association; held until
// destroyed.
class TestTurn {
 public:
  TestTurn();
  ~TestTurn();
  TestTurn(const TestTurn&) = delete;
  TestTurn& operator=(const TestTurn&) = delete;
  bool Held() const { return held_; }

 private:
  HANDLE mutex_ = nullptr;
  bool held_ = false;
};

// The program's file as Windows names it (the build gives a Unix path; Wine maps the root
// to drive Z:).
std::string ProgramExeWindowsPath();
