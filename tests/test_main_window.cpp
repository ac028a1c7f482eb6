// The main window as the program composes it, and its click routine: the repair button and
// the skin button's picture dialog (answered through the dialog seam, without a dialog).
#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "app/background_picker.h"
#include "app/main_window.h"
#include "app/message_box/message_box_objects.h"
#include "app/program_main.h"
#include "app/repair/link_ini_text.h"
#include "app/repair_message.h"
#include "ui/engine/text_codec.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/picture_files.h"
#include "tests/support/skin_test_window.h"
#include "tests/support/test_support.h"
#include "ui/model/window_model.h"
#include "ui/window/skin_window.h"

namespace {

constexpr ARGB kRed = 0xFFE01010;
constexpr ARGB kBlue = 0xFF1010E0;
constexpr std::uint32_t kBlueColour = 0x00E01010;  // kBlue as 0x00BBGGRR
// A picture smaller than the window, large enough to reach under the sample points; its
// right half holds the point the theme colour is sampled at.
constexpr int kPictureSize = 260;
// Free of controls, symmetric about the window's middle: (10, 100) lies on such a picture's
// left half, (278, 100) right of it.
constexpr POINT kOnPicture{10, 100};
constexpr POINT kBesidePicture{278, 100};

int RedOf(std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
int BlueOf(std::uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

// What the picture dialog was asked, and how it answers.
struct DialogScript {
  std::optional<std::string> Answer;  // none: the user cancels
  std::function<void()> WhileOpen;    // runs while the "dialog" is open
  int Calls = 0;
  HWND Owner = nullptr;
  std::string Filter;  // up to and including its two closing zero bytes
  DWORD Flags = 0;
} dialog;

BOOL WINAPI ScriptedDialog(OPENFILENAMEA* request) {
  ++dialog.Calls;
  dialog.Owner = request->hwndOwner;
  dialog.Flags = request->Flags;
  dialog.Filter.clear();
  if (const char* filter = request->lpstrFilter) {
    std::size_t n = 0;
    while (filter[n] != '\0' || filter[n + 1] != '\0') ++n;
    dialog.Filter.assign(filter, n + 2);
  }
  if (dialog.WhileOpen) dialog.WhileOpen();
  if (!dialog.Answer || dialog.Answer->size() + 1 > request->nMaxFile) return FALSE;
  std::memcpy(request->lpstrFile, dialog.Answer->c_str(), dialog.Answer->size() + 1);
  return TRUE;
}

BOOL CALLBACK CollectMessageBox(HWND window, LPARAM found) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (std::strcmp(name, "Ko_SkinHost") == 0) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  return TRUE;
}

// The skinned message boxes of this thread.
std::vector<HWND> MessageBoxes() {
  std::vector<HWND> boxes;
  EnumThreadWindows(GetCurrentThreadId(), CollectMessageBox, reinterpret_cast<LPARAM>(&boxes));
  return boxes;
}

// What a message box showed while it was open; filled in by the timer below, which then
// closes the box with Enter as a user would.
struct SeenBox {
  int Count = 0;
  std::string Title;
  std::string Text;
  HANDLE IconKind = nullptr;
  bool OwnerEnabled = true;
} seenBox;

void CALLBACK InspectAndConfirmBox(HWND, UINT, UINT_PTR timer, DWORD) {
  const std::vector<HWND> boxes = MessageBoxes();
  if (boxes.empty()) return;
  KillTimer(nullptr, timer);
  const HWND box = boxes.front();
  seenBox.Count = static_cast<int>(boxes.size());
  char title[128] = {};
  GetWindowTextA(box, title, sizeof title);
  seenBox.Title = title;
  seenBox.Text = MessageBoxLabel->Text();
  seenBox.IconKind = GetPropA(box, "msg_wnd");
  seenBox.OwnerEnabled = IsWindowEnabled(MainWindowHandle) != FALSE;
  // Enter with the focus on button 1, as the box opened: a window of another process that
  // took the keyboard focus meanwhile clears it under Wine.
  if (MessageBoxSkin->FocusControl == 0) MessageBoxSkin->SetFocusControl(MessageBoxButton1->GetId());
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 1);
}

// Closes any box that opens, for tests in which none should.
void CALLBACK CloseAnyBox(HWND, UINT, UINT_PTR, DWORD) {
  for (HWND box : MessageBoxes()) {
    ++seenBox.Count;
    if (MessageBoxSkin->FocusControl == 0) MessageBoxSkin->SetFocusControl(MessageBoxButton1->GetId());
    PostMessageA(box, WM_KEYDOWN, VK_ESCAPE, 1);
  }
}

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureEngineStarted();
    window_ = OpenMainWindowAsAtStart();
    ASSERT_NE(window_, nullptr);
    dialog = DialogScript{};
    seenBox = SeenBox{};
    background_picker_detail::OpenDialog = ScriptedDialog;
    picture_ = scratch_.Path() + "picture.png";
    ASSERT_TRUE(WriteTwoColourPng(picture_, kPictureSize, kPictureSize, kRed, kBlue));
    keyPath_ = "Software\\Morvane tests\\main-window-" + std::to_string(GetCurrentProcessId());
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &classes_,
                              nullptr),
              ERROR_SUCCESS);
  }

  void TearDown() override {
    background_picker_detail::OpenDialog = originalDialog_;
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    if (classes_) RegCloseKey(classes_);
    SHDeleteKeyA(HKEY_CURRENT_USER, keyPath_.c_str());
    CloseMainWindowAsAtExit(window_);
  }

  // While on, HKEY_CLASSES_ROOT is a scratch key, where the repair finds no association or
  // the one InstallIde makes. Picture codecs are found through HKEY_CLASSES_ROOT too: no
  // picture can be read or written while it is on.
  void RedirectClassesRoot(bool on) {
    ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, on ? classes_ : nullptr), ERROR_SUCCESS);
  }

  // An IDE in the scratch directory, registered for .e files in the scratch key; returns its
  // directory.
  std::string InstallIde() {
    const std::string ide = scratch_.Path() + "IDE\\";
    CreateDirectoryA(ide.c_str(), nullptr);
    CreateDirectoryA((ide + "tools").c_str(), nullptr);
    for (const char* directory : {"VC98linker", "VC98linker\\Bin"}) {
      CreateDirectoryA((ide + directory).c_str(), nullptr);
    }
    WriteFileBytes(ide + "VC98linker\\Bin\\link.exe", "MZ");
    WriteFileBytes(ide + "e.exe", "MZ");
    SetDefault(".e", "Morvane.MainWindowTest");
    SetDefault("Morvane.MainWindowTest\\Shell\\Open\\Command", "\"" + ide + "e.exe\" \"%1\"");
    return ide;
  }

  void SetDefault(const std::string& subKey, const std::string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(classes_, subKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
  }

  // A press and release at `at`, as the mouse sends them.
  void Click(POINT at) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    SendMessageA(window_, WM_MOUSEMOVE, 0, where);
    SendMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageA(window_, WM_LBUTTONUP, 0, where);
  }

  static POINT CentreOf(const RectF& bounds) {
    return {static_cast<LONG>(bounds.X + bounds.Width / 2), static_cast<LONG>(bounds.Y + bounds.Height / 2)};
  }

  const SkinCaptionButton* CaptionButtonOfKind(int kind) const {
    for (const auto& button : MainSkin->CaptionButtons) {
      if (MainSkin->CaptionButtonKind(button->GetId()) == kind) return button.get();
    }
    return nullptr;
  }

  // Chooses `path` in the picture dialog through a click on the skin button.
  void ChoosePicture(const std::optional<std::string>& path) {
    const SkinCaptionButton* skinButton = CaptionButtonOfKind(CaptionSkin);
    ASSERT_NE(skinButton, nullptr);
    dialog.Answer = path;
    Click(CentreOf(skinButton->GetBounds()));
  }

  std::uint32_t FramePixel(POINT at) const {
    return SurfacePixel(RecordOf(MainSkin->WindowIndex).FrameSurface, at.x, at.y);
  }

  HWND window_ = nullptr;
  ScratchDirectory scratch_;
  std::string picture_;  // kPictureSize square, its left half kRed, its right half kBlue
  std::string keyPath_;
  HKEY classes_ = nullptr;
  background_picker_detail::OpenDialogCall originalDialog_ = background_picker_detail::OpenDialog;
};

TEST_F(MainWindowTest, ComposesTheSkinTheButtonAndTheLabel) {
  EXPECT_EQ(MainWindowHandle, window_);
  ASSERT_TRUE(MainSkin->IsAttachedTo(window_));
  const WindowRecord& record = RecordOf(MainSkin->WindowIndex);
  EXPECT_EQ(MainSkin->CaptionFlags, 87);
  EXPECT_EQ(record.LayerAlpha, 150);
  EXPECT_EQ(MainSkin->FixedSize, 1);
  EXPECT_EQ(record.StretchPicture, 0) << "the picture shows at its natural size";
  EXPECT_EQ(MainSkin->BackgroundImage.Width(), 317);
  EXPECT_EQ(MainSkin->CloseEffect, 2);
  EXPECT_TRUE(static_cast<bool>(MainSkin->OnClick));
  // Close, minimise and skin button, right to left.
  ASSERT_EQ(MainSkin->CaptionButtons.size(), 3u);
  EXPECT_NE(CaptionButtonOfKind(CaptionSkin), nullptr);

  ASSERT_TRUE(RepairButton->IsRegistered());
  const RectF button = RepairButton->GetBounds();
  EXPECT_EQ((std::vector<float>{button.X, button.Y, button.Width, button.Height}),
            (std::vector<float>{17, 32, 256, 136}));
  EXPECT_EQ(RepairButton->Caption(), "一键定位");
  ASSERT_TRUE(InfoLabel->IsRegistered());
  const RectF label = InfoLabel->GetBounds();
  EXPECT_EQ((std::vector<float>{label.X, label.Y, label.Width, label.Height}), (std::vector<float>{11, 176, 264, 24}));
  EXPECT_EQ(InfoLabel->Text(), "一秒解决问题 让问题不再是问题 程序不再更新。");
  EXPECT_EQ(InfoLabel->AutoContrast(), 1);
  // Under the label the picture is dark blue: the contrasting text is white.
  EXPECT_EQ(InfoLabel->GetTextColour() & 0x00FFFFFFu, 0x00FFFFFFu);

  // Both tips are in the tooltip already, before the mouse ever comes.
  const HWND tooltip = MainSkin->TooltipWindow;
  ASSERT_NE(tooltip, nullptr);
  auto toolText = [&](int id) {
    char text[256] = {};
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = window_;
    tool.uId = static_cast<UINT_PTR>(id);
    tool.lpszText = text;
    SendMessageA(tooltip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return std::string(text);
  };
  EXPECT_EQ(RepairButton->TipText(), "轻轻一点 问题解决");
  EXPECT_EQ(toolText(RepairButton->GetId()), "轻轻一点 问题解决");
  const std::string labelTip = InfoLabel->TipText();
  EXPECT_FALSE(labelTip.empty());
  EXPECT_EQ(labelTip.find_first_of("\r\n"), std::string::npos) << "one line";
  EXPECT_EQ(toolText(InfoLabel->GetId()), labelTip);

  // The button is drawn into the frame over the background.
  const POINT centre = CentreOf(button);
  EXPECT_NE(FramePixel(centre), SurfacePixel(record.BackgroundSurface, centre.x, centre.y));
}

TEST_F(MainWindowTest, SkinButtonAsksForAPictureAndACancelChangesNothing) {
  const GpImage* picture = MainSkin->BackgroundImage.GetHandle();
  const std::uint32_t theme = MainSkin->ThemeColour;
  const std::uint32_t onPicture = FramePixel(kOnPicture);
  const std::uint32_t besidePicture = FramePixel(kBesidePicture);

  ChoosePicture(std::nullopt);

  EXPECT_EQ(dialog.Calls, 1);
  EXPECT_EQ(dialog.Owner, window_);
  EXPECT_EQ(dialog.Filter, std::string("BMP,JPG,PNG,GIF\0*.bmp;*.jpg;*.png;*.gif\0\0", 41));
  EXPECT_EQ(dialog.Flags & (OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR), DWORD{OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR});
  EXPECT_TRUE(BackgroundPicture.empty());
  EXPECT_EQ(MainSkin->BackgroundImage.GetHandle(), picture);
  EXPECT_EQ(MainSkin->ThemeColour, theme);
  EXPECT_EQ(FramePixel(kOnPicture), onPicture);
  EXPECT_EQ(FramePixel(kBesidePicture), besidePicture);
}

TEST_F(MainWindowTest, OtherClicksReachNeitherTheDialogNorTheRepair) {
  RedirectClassesRoot(true);
  const std::string ide = InstallIde();
  const int skinId = CaptionButtonOfKind(CaptionSkin)->GetId();
  const WindowRecord& record = RecordOf(MainSkin->WindowIndex);
  int routed = 0;
  for (const auto& control : record.ControlTable) {
    if (control->ControlId == skinId || control->ControlId == RepairButton->GetId()) continue;
    SCOPED_TRACE("control " + std::to_string(control->ControlId) + ", kind " + std::to_string(control->Kind));
    OnMainWindowClick(window_, control->ControlId, control->Control, control->Kind);
    ++routed;
  }
  // The repair button's id with another kind, and the skin button's as a push button.
  OnMainWindowClick(window_, RepairButton->GetId(), RepairButton.get(), ControlKind::CaptionButton);
  OnMainWindowClick(window_, skinId, nullptr, ControlKind::Button);

  EXPECT_GE(routed, 4) << "close, minimise, the window icon and the label";
  EXPECT_EQ(dialog.Calls, 0);
  EXPECT_EQ(GetFileAttributesA((ide + "tools\\link.ini").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(MainWindowTest, AChosenPictureShowsAtNaturalSizeOnItsOwnThemeColour) {
  const std::string& path = picture_;

  ChoosePicture(path);

  const std::string bytes = ReadFileBytes(path);
  EXPECT_EQ(std::string(BackgroundPicture.begin(), BackgroundPicture.end()), bytes);
  EXPECT_EQ(MainSkin->BackgroundImage.Width(), kPictureSize);
  EXPECT_EQ(MainSkin->BackgroundImage.Height(), kPictureSize);
  EXPECT_EQ(MainSkin->ThemeColour, kBlueColour) << "sampled from the new picture";
  EXPECT_EQ(RecordOf(MainSkin->WindowIndex).StretchPicture, 0);
  const std::uint32_t onPicture = FramePixel(kOnPicture);
  const std::uint32_t besidePicture = FramePixel(kBesidePicture);
  EXPECT_GT(RedOf(onPicture), BlueOf(onPicture) + 60) << std::hex << onPicture;
  EXPECT_GT(BlueOf(besidePicture), RedOf(besidePicture) + 60) << std::hex << besidePicture;
}

TEST_F(MainWindowTest, AFileThatIsNoPictureLeavesTheThemeColourAndTheWindowWorking) {
  const std::string& picture = picture_;
  struct Case {
    const char* Name;
    std::string Path;
    std::string Stored;  // what BackgroundPicture then holds
  };
  const std::string text = "This is a text file, not a picture.\r\n";
  ASSERT_TRUE(WriteFileBytes(scratch_.Path() + "text.png", text));
  ASSERT_TRUE(WriteFileBytes(scratch_.Path() + "empty.png", ""));
  const Case cases[] = {
      {"text named .png", scratch_.Path() + "text.png", text},
      {"empty file", scratch_.Path() + "empty.png", ""},
      {"file gone before it was read", scratch_.Path() + "gone.png", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ChoosePicture(picture);
    ASSERT_NE(MainSkin->BackgroundImage.GetHandle(), nullptr);

    ChoosePicture(c.Path);

    EXPECT_EQ(std::string(BackgroundPicture.begin(), BackgroundPicture.end()), c.Stored);
    EXPECT_EQ(MainSkin->BackgroundImage.GetHandle(), nullptr);
    EXPECT_EQ(MainSkin->ThemeColour, kBlueColour) << "the colour of the last picture stays";
    ASSERT_TRUE(MainSkin->IsAttachedTo(window_));
    // The theme colour alone, the same on both sides.
    const std::uint32_t left = FramePixel(kOnPicture);
    EXPECT_EQ(left, FramePixel(kBesidePicture));
    EXPECT_GT(BlueOf(left), RedOf(left) + 60) << std::hex << left;
  }
  // And the next picture shows again.
  ChoosePicture(picture);
  EXPECT_EQ(MainSkin->BackgroundImage.Width(), kPictureSize);
}

TEST_F(MainWindowTest, RepairButtonReportsTheOutcomeInAMessageBox) {
  RedirectClassesRoot(true);
  const std::string ide = InstallIde();
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, InspectAndConfirmBox);

  Click(CentreOf(RepairButton->GetBounds()));
  KillTimer(nullptr, timer);

  EXPECT_EQ(std::string(ReadFileBytes(ide + "tools\\link.ini")), ComposeLinkIni(ide + "VC98linker\\Bin\\link.exe"));
  const RepairMessage repaired = RepairMessageFor(RepairOutcome::Repaired);
  ASSERT_EQ(seenBox.Count, 1) << "one message box while the click was handled";
  EXPECT_EQ(seenBox.Title, repaired.Caption);
  // Its own text first, byte for byte, then the folder repaired.
  EXPECT_EQ(seenBox.Text, std::string(repaired.Text) + "\r\n" + "\xD2\xD1\xD0\xDE\xB8\xB4\xB5\xC4\xD2\xD7\xD3\xEF"
                          "\xD1\xD4\xCE\xC4\xBC\xFE\xBC\xD0\xA3\xBA\r\n" + DisplayPath(ide));
  EXPECT_EQ(seenBox.IconKind, reinterpret_cast<HANDLE>(MB_ICONINFORMATION));
  EXPECT_FALSE(seenBox.OwnerEnabled);
  EXPECT_TRUE(MessageBoxes().empty());
  EXPECT_TRUE(IsWindowEnabled(window_));
}

TEST_F(MainWindowTest, ClicksWhileAClickIsHandledDoNothing) {
  const std::string& picture = picture_;
  const int skinId = CaptionButtonOfKind(CaptionSkin)->GetId();
  std::string ide;
  // While the dialog is open: the skin button and the repair button again.
  dialog.WhileOpen = [&] {
    RedirectClassesRoot(true);
    ide = InstallIde();
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, CloseAnyBox);
    OnMainWindowClick(window_, skinId, nullptr, ControlKind::CaptionButton);
    OnMainWindowClick(window_, RepairButton->GetId(), RepairButton.get(), ControlKind::Button);
    KillTimer(nullptr, timer);
    RedirectClassesRoot(false);
  };

  ChoosePicture(picture);

  EXPECT_EQ(dialog.Calls, 1);
  EXPECT_EQ(seenBox.Count, 0);
  EXPECT_EQ(GetFileAttributesA((ide + "tools\\link.ini").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(MainSkin->BackgroundImage.Width(), kPictureSize) << "the first click completes";
  // Once it is done, clicks act again.
  dialog.WhileOpen = nullptr;
  ChoosePicture(std::nullopt);
  EXPECT_EQ(dialog.Calls, 2);
}

// A drop as the shell hands it over: DROPFILES, then the wide paths, each ended by a zero, and
// one more zero. The window frees it.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
  std::size_t characters = 1;
  for (const std::wstring& path : paths) characters += path.size() + 1;
  const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + characters * sizeof(wchar_t));
  auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  auto* at = reinterpret_cast<wchar_t*>(files + 1);
  for (const std::wstring& path : paths) {
    std::memcpy(at, path.data(), path.size() * sizeof(wchar_t));
    at += path.size() + 1;
  }
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

std::wstring Wide(const std::string& gbk) { return AnsiToWide(gbk, CP_ACP); }

// A drive letter that names no drive here, or 0.
wchar_t AbsentDrive() {
  for (wchar_t letter = L'Q'; letter <= L'Y'; ++letter) {
    const wchar_t root[] = {letter, L':', L'\\', 0};
    if (GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR) return letter;
  }
  return 0;
}

// The IDE the user drops is selected for the repair button, whose tip names it; a drop that
// names no IDE is refused with its cause in a box and changes nothing. The repair that follows
// writes the dropped IDE's link.ini and leaves the registry's IDE alone.
TEST_F(MainWindowTest, ADroppedIdeIsTheOneTheButtonRepairs) {
  RedirectClassesRoot(true);
  const std::string registered = InstallIde();
  const std::string green = scratch_.Path() + "Green IDE\\";
  for (const char* directory : {"", "tools", "VC98linker", "VC98linker\\Bin"}) {
    ASSERT_TRUE(CreateDirectoryA((green + directory).c_str(), nullptr));
  }
  ASSERT_TRUE(WriteFileBytes(green + "VC98linker\\Bin\\link.exe", "MZ"));
  ASSERT_TRUE(WriteFileBytes(green + "e.exe", "MZ"));
  ASSERT_TRUE(WriteFileBytes(green + "readme.txt", "read me"));
  const std::string other = scratch_.Path() + "Other\\";
  ASSERT_TRUE(CreateDirectoryA(other.c_str(), nullptr));
  const std::string toolless = scratch_.Path() + "No tools\\";
  for (const char* directory : {"", "VC98linker", "VC98linker\\Bin"}) {
    ASSERT_TRUE(CreateDirectoryA((toolless + directory).c_str(), nullptr));
  }
  ASSERT_TRUE(WriteFileBytes(toolless + "VC98linker\\Bin\\link.exe", "MZ"));
  const wchar_t gone = AbsentDrive();
  const std::wstring tooLong = Wide(green) + std::wstring(MAX_PATH, L'a');
  const std::wstring notGbk = Wide(green) + L"\x0E01\x0E02";  // Thai letters: no GBK bytes

  struct Row {
    const char* Name;
    std::vector<std::wstring> Paths;
    RepairCause Cause;   // None: the green IDE is selected
    std::string Named;   // the path the refusal names
  };
  std::vector<Row> rows = {
      {"its folder", {Wide(green.substr(0, green.size() - 1))}, RepairCause::None, {}},
      {"its folder with the final separator", {Wide(green)}, RepairCause::None, {}},
      {"its e.exe", {Wide(green + "e.exe")}, RepairCause::None, {}},
      {"a file at its top level", {Wide(green + "readme.txt")}, RepairCause::None, {}},
      {"several items, the first no IDE", {Wide(other), Wide(green + "e.exe")}, RepairCause::None, {}},
      {"a folder that is no IDE", {Wide(other)}, RepairCause::LinkerMissing, other + "VC98linker\\Bin\\link.exe"},
      {"an IDE without tools", {Wide(toolless)}, RepairCause::ToolsMissing, toolless + "tools"},
      {"a path longer than the system's limit", {tooLong}, RepairCause::PathTooLong, WideToAnsi(tooLong, CP_ACP)},
      {"characters outside GBK", {notGbk}, RepairCause::PathNotGbk, {}},
      {"a network share", {L"\\\\server\\share\\IDE"}, RepairCause::NetworkPath, "\\\\server\\share\\IDE"},
      {"a hundred items, none an IDE", std::vector<std::wstring>(100, Wide(other)), RepairCause::LinkerMissing,
       other + "VC98linker\\Bin\\link.exe"},
  };
  if (gone) {
    const std::string path = std::string(1, static_cast<char>(gone)) + ":\\IDE";
    rows.push_back({"a drive that is gone", {Wide(path)}, RepairCause::PathMissing, path});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    SelectedIdeDirectory.reset();
    seenBox = SeenBox{};
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, InspectAndConfirmBox);
    SendMessageW(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(row.Paths)), 0);
    KillTimer(nullptr, timer);
    if (row.Cause == RepairCause::None) {
      EXPECT_EQ(SelectedIdeDirectory, std::optional<std::string>(green));
      EXPECT_EQ(seenBox.Count, 0);
      EXPECT_EQ(RepairButton->TipText(), "\xC7\xE1\xC7\xE1\xD2\xBB\xB5\xE3 \xD0\xDE\xB8\xB4\xD5\xE2\xC0\xEF\xB5\xC4"
                                         "\xD2\xD7\xD3\xEF\xD1\xD4\xA3\xBA" + green);
    } else {
      EXPECT_EQ(SelectedIdeDirectory, std::nullopt);
      ASSERT_EQ(seenBox.Count, 1);
      EXPECT_EQ(seenBox.Text, RefusedIdeText(row.Cause, row.Named));
      EXPECT_EQ(seenBox.IconKind, reinterpret_cast<HANDLE>(MB_ICONERROR));
    }
    EXPECT_TRUE(ListDirectory(green + "tools\\").empty());
    EXPECT_TRUE(ListDirectory(registered + "tools\\").empty());
  }

  SendMessageW(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({Wide(green)})), 0);
  seenBox = SeenBox{};
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, InspectAndConfirmBox);
  Click(CentreOf(RepairButton->GetBounds()));
  KillTimer(nullptr, timer);

  const std::vector<std::uint8_t> golden = ReadSourceFile("tests/golden/link.ini");
  std::string expected(golden.begin(), golden.end());
  const std::string goldenLinker = "C:\\IDE\\VC98linker\\Bin\\link.exe";
  expected.replace(expected.find(goldenLinker), goldenLinker.size(), green + "VC98linker\\Bin\\link.exe");
  EXPECT_EQ(std::string(ReadFileBytes(green + "tools\\link.ini")), expected);
  EXPECT_TRUE(ListDirectory(registered + "tools\\").empty()) << "the registry's IDE was written";
  ASSERT_EQ(seenBox.Count, 1);
  RepairResult repaired;
  repaired.Outcome = RepairOutcome::Repaired;
  repaired.IdeDirectory = green;
  EXPECT_EQ(seenBox.Text, RepairReportText(repaired));
}

// A drop while a click is handled (its dialog or box open) is not taken.
TEST_F(MainWindowTest, ADropWhileAClickIsHandledIsIgnored) {
  RedirectClassesRoot(true);
  const std::string ide = InstallIde();
  RedirectClassesRoot(false);
  dialog.WhileOpen = [&] {
    SendMessageW(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({Wide(ide)})), 0);
  };
  ChoosePicture(std::nullopt);
  EXPECT_EQ(dialog.Calls, 1);
  EXPECT_EQ(SelectedIdeDirectory, std::nullopt);
  EXPECT_EQ(RepairButton->TipText(), "\xC7\xE1\xC7\xE1\xD2\xBB\xB5\xE3 \xCE\xCA\xCC\xE2\xBD\xE2\xBE\xF6");
}

TEST_F(MainWindowTest, ACloseWhileThePictureDialogIsOpenWaitsUntilTheDialogIsGone) {
  // As a task list's "end task" sends it, while the dialog (here: its seam) is still open,
  // with a box of its own or without; both ways of leaving the dialog.
  for (const std::optional<std::string>& answer : {std::optional<std::string>(picture_), std::optional<std::string>()}) {
    SCOPED_TRACE(answer ? "a picture chosen" : "cancelled");
    if (!IsWindow(window_)) {
      ReleaseGlobals();
      ConstructGlobals();
      window_ = CreateMainWindow();
      ASSERT_NE(window_, nullptr);
    }
    bool ownerStayed = false;
    dialog.WhileOpen = [&] {
      SendMessageA(window_, WM_CLOSE, 0, 0);
      PumpMessages();
      ownerStayed = IsWindow(window_) && MainSkin->IsAttachedTo(window_);
    };
    ChoosePicture(answer);
    EXPECT_TRUE(ownerStayed) << "the dialog's owner was destroyed from under it";
    PumpMessages();
    EXPECT_FALSE(IsWindow(window_)) << "the close went ahead once the dialog was gone";
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }
  // Without a dialog, a close closes at once.
  ReleaseGlobals();
  ConstructGlobals();
  window_ = CreateMainWindow();
  ASSERT_NE(window_, nullptr);
  SendMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window_));
  MSG quit;
  PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST(PictureFile, IsReadWholeUpToItsSizeLimit) {
  ScratchDirectory scratch;
  auto makeFile = [&](const std::string& name, std::uint64_t size) {
    const std::string path = scratch.Path() + name;
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
    CloseHandle(file);
    return path;
  };
  EXPECT_EQ(ReadPictureFile(makeFile("limit.png", kMaxPictureFileSize)).size(), kMaxPictureFileSize);
  EXPECT_TRUE(ReadPictureFile(makeFile("over.png", kMaxPictureFileSize + 1)).empty());
  EXPECT_TRUE(ReadPictureFile(scratch.Path() + "missing.png").empty());
  EXPECT_TRUE(ReadPictureFile(scratch.Path().substr(0, scratch.Path().size() - 1)).empty()) << "a directory";

  const std::string locked = scratch.Path() + "locked.png";
  ASSERT_TRUE(WriteFileBytes(locked, "\x89PNG"));
  const HANDLE holder = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_TRUE(ReadPictureFile(locked).empty()) << "held by another without sharing";
  CloseHandle(holder);
  EXPECT_EQ(ReadPictureFile(locked), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
}

}  // namespace
