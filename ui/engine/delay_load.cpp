// The linker's helper for the DLLs the program imports on first call (gdiplus, comctl32,
// msimg32, uxtheme, oleacc: not known DLLs of every system, so a copy in the program's
// folder would win if they were imported at load time). Their import libraries are made by
// dlltool (cmake/make_delay_import.cmake); each routine's first call comes here through
// dlltool's thunk, which passes the DLL's description and the routine's import slot. The
// DLL comes from the system (LoadSystemDll); a DLL or routine that is not there ends the
// process with a message, never with a jump to nowhere.
#include <windows.h>

#include <cstdio>

#include "ui/engine/system_dll.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// The linker's description of one DLL imported on first call.
struct DelayedDll {
  DWORD Attributes;    // kOffsetsInImage: the fields below are offsets in the image
  DWORD Name;          // the DLL's file name
  DWORD Module;        // its HMODULE, once loaded
  DWORD AddressTable;  // the import slots the calls jump through
  DWORD NameTable;     // per slot: the routine's name or ordinal
  DWORD BoundTable;
  DWORD UnloadTable;
  DWORD TimeStamp;
};
constexpr DWORD kOffsetsInImage = 1;

// The codes Windows itself ends a process with when a DLL, or a routine of one, it
// imports at load time is missing.
constexpr UINT kDllNotFound = 0xC0000135;
constexpr UINT kRoutineNotFound = 0xC0000139;

template <typename T>
T* InImage(ULONG_PTR offset) {
  return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(&__ImageBase) + offset);
}

// Set by the first failure, before its box shows: a failure reached again while the box is
// up (from a window's message its own loop delivered, or from another thread) shows no box
// of its own.
LONG Failing = 0;

DWORD WINAPI ShowFailure(void* text) {
  MessageBoxA(nullptr, static_cast<const char*>(text), "Morvane", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  return 0;
}

// Shows the box on a thread of its own and waits for it answering only the messages other
// threads send this one: a message box's own loop would deliver this thread's timers and
// posted messages to its windows, whose handlers could come here again, box after box.
void ShowFailureAlone(char* text) {
  const HANDLE thread = CreateThread(nullptr, 0, ShowFailure, text, 0, nullptr);
  if (!thread) {
    ShowFailure(text);
    return;
  }
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  CloseHandle(thread);
}

[[noreturn]] void CannotContinue(const char* dll, const char* routine, UINT code) {
  // Reached again while the box of the first failure is up: the process ends at once.
  if (InterlockedExchange(&Failing, 1) != 0) ExitProcess(code);
  char text[512];
  if (routine) {
    std::snprintf(text, sizeof text, "系统组件 %s 中没有 %s，程序无法继续。\n%s has no %s: the program cannot go on.",
                  dll, routine, dll, routine);
  } else {
    std::snprintf(text, sizeof text, "无法从系统文件夹加载 %s，程序无法继续。\n%s cannot be loaded from the system folder: the program cannot go on.",
                  dll, dll);
  }
  ShowFailureAlone(text);
  ExitProcess(code);
}

}  // namespace

// Loads the DLL (once) and the routine of `slot`, writes its address into the slot, so
// later calls go straight to it, and returns it for the thunk to jump to.
extern "C" FARPROC WINAPI ResolveDelayedImport(const DelayedDll* dll, FARPROC* slot) {
  const char* dllName = dll->Attributes == kOffsetsInImage ? InImage<const char>(dll->Name) : "?";
  if (dll->Attributes != kOffsetsInImage) CannotContinue(dllName, nullptr, kDllNotFound);
  HMODULE* cached = InImage<HMODULE>(dll->Module);
  auto module = static_cast<HMODULE>(InterlockedCompareExchangePointer(reinterpret_cast<void**>(cached), nullptr, nullptr));
  if (!module) {
    module = LoadSystemDll(dllName);
    if (!module) CannotContinue(dllName, nullptr, kDllNotFound);
    // Another thread may have loaded it meanwhile: one reference is kept.
    void* earlier = InterlockedCompareExchangePointer(reinterpret_cast<void**>(cached), module, nullptr);
    if (earlier) {
      FreeLibrary(module);
      module = static_cast<HMODULE>(earlier);
    }
  }
  const IMAGE_THUNK_DATA& entry =
      InImage<IMAGE_THUNK_DATA>(dll->NameTable)[slot - InImage<FARPROC>(dll->AddressTable)];
  const char* routine;
  char ordinal[16];
  if (IMAGE_SNAP_BY_ORDINAL(entry.u1.Ordinal)) {
    routine = MAKEINTRESOURCEA(IMAGE_ORDINAL(entry.u1.Ordinal));
    std::snprintf(ordinal, sizeof ordinal, "#%u", static_cast<unsigned>(IMAGE_ORDINAL(entry.u1.Ordinal)));
  } else {
    routine = reinterpret_cast<const char*>(InImage<IMAGE_IMPORT_BY_NAME>(entry.u1.AddressOfData)->Name);
  }
  const FARPROC address = GetProcAddress(module, routine);
  if (!address) CannotContinue(dllName, IMAGE_SNAP_BY_ORDINAL(entry.u1.Ordinal) ? ordinal : routine, kRoutineNotFound);
  InterlockedExchangePointer(reinterpret_cast<void**>(slot), reinterpret_cast<void*>(address));
  return address;
}

#if defined(__x86_64__)
// dlltool's 64-bit thunk keeps the integer argument registers across the helper but not
// xmm0-xmm3, which carry floating-point arguments (GDI+ takes many): they are kept here.
asm(R"(
  .text
  .p2align 4
  .globl __delayLoadHelper2
  .def __delayLoadHelper2; .scl 2; .type 32; .endef
  .seh_proc __delayLoadHelper2
__delayLoadHelper2:
  subq $0x68, %rsp
  .seh_stackalloc 0x68
  .seh_endprologue
  movdqu %xmm0, 0x20(%rsp)
  movdqu %xmm1, 0x30(%rsp)
  movdqu %xmm2, 0x40(%rsp)
  movdqu %xmm3, 0x50(%rsp)
  call ResolveDelayedImport
  movdqu 0x20(%rsp), %xmm0
  movdqu 0x30(%rsp), %xmm1
  movdqu 0x40(%rsp), %xmm2
  movdqu 0x50(%rsp), %xmm3
  addq $0x68, %rsp
  ret
  .seh_endproc
)");
#else
// The 32-bit thunk passes everything on the stack: the helper is the resolver itself.
extern "C" FARPROC WINAPI __delayLoadHelper2(const DelayedDll* dll, FARPROC* slot) {
  return ResolveDelayedImport(dll, slot);
}
#endif
