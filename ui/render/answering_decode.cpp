#include "ui/render/answering_decode.h"

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "ui/engine/win32_owners.h"
#include "ui/model/window_model.h"

namespace answering_decode_detail {

DecodeRoutine Decode = nullptr;

}  // namespace answering_decode_detail

ClosePressTest ClosePressAt = nullptr;

namespace {

// The job owns a copy of the bytes: what the waiting thread runs meanwhile may change the
// caller's. The waiting thread and the decode thread share it: a wait that ends first leaves
// it to the decode thread, which frees it when the decode is done.
struct DecodeJob {
  std::vector<std::uint8_t> Bytes;
  PictureDecoder Decoder;
  GdipImage Image;
};
using SharedJob = std::shared_ptr<DecodeJob>;

DWORD WINAPI RunDecode(void* parameter) {
  const std::unique_ptr<SharedJob> job{static_cast<SharedJob*>(parameter)};
  if (answering_decode_detail::Decode) {
    answering_decode_detail::Decode((*job)->Image, (*job)->Bytes);
  } else {
    (*job)->Decoder((*job)->Image, (*job)->Bytes);
  }
  return 0;
}

// What wakes the waiting thread: a message sent to it, a window of it to paint, and what
// may end the wait: a key or a button pressed, a message posted.
constexpr DWORD kAnsweredMessages = QS_SENDMESSAGE | QS_PAINT | QS_KEY | QS_MOUSEBUTTON | QS_POSTMESSAGE;
// Every look into the queue counts what is there as seen, and a wait wakes only for what
// came after: a message that came while the queue was being looked through, after its kind
// had been, would be left to the end of the decode. The queue is looked through again at
// least this often (milliseconds).
constexpr DWORD kRescanInterval = 50;

bool PressesCloseButton(const MSG& message) {
  const POINT point{static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam))};
  return ClosePressAt && ClosePressAt(message.hwnd, point);
}

bool AltF4(const MSG& message) { return message.wParam == VK_F4 && (message.lParam & (LPARAM{1} << 29)); }

// Looks through the presses of one kind queued for the thread, oldest first: true at the
// first that ends the wait (`ends`), which `take` says whether to take from the queue;
// every press before it is dropped.
template <typename Ends>
bool PressEndsWait(UINT kind, Ends ends, bool take) {
  MSG message;
  while (PeekMessageA(&message, nullptr, kind, kind, PM_NOREMOVE)) {
    if (ends(message)) {
      if (take) PeekMessageA(&message, nullptr, kind, kind, PM_REMOVE);
      return true;
    }
    PeekMessageA(&message, nullptr, kind, kind, PM_REMOVE);
  }
  return false;
}

bool EndingInputQueued() {
  MSG message;
  if (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) ||
      PeekMessageA(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE)) {
    return true;
  }
  const auto escape = [](const MSG& m) { return m.wParam == VK_ESCAPE; };
  const auto never = [](const MSG&) { return false; };
  return PressEndsWait(WM_KEYDOWN, escape, true) || PressEndsWait(WM_SYSKEYDOWN, AltF4, false) ||
         PressEndsWait(WM_LBUTTONDOWN, PressesCloseButton, false) ||
         PressEndsWait(WM_LBUTTONDBLCLK, PressesCloseButton, false) || PressEndsWait(WM_RBUTTONDOWN, never, false) ||
         PressEndsWait(WM_MBUTTONDOWN, never, false);
}

std::vector<SerialNumber> SkinSerials() {
  std::vector<SerialNumber> serials;
  for (const auto& record : WindowTable) serials.push_back(record->Serial);
  return serials;
}

bool AnySkinGone(const std::vector<SerialNumber>& serials) {
  for (const SerialNumber serial : serials) {
    bool there = false;
    for (const auto& record : WindowTable) there = there || record->Serial == serial;
    if (!there) return true;
  }
  return false;
}

}  // namespace

GpImage* DecodeWhileAnswering(GdipImage& image, std::span<const std::uint8_t> bytes, PictureDecoder decode) {
  const SharedJob job = std::make_shared<DecodeJob>(DecodeJob{{bytes.begin(), bytes.end()}, decode, {}});
  auto* handedOver = new SharedJob(job);
  const KernelHandleOwner owner{CreateThread(nullptr, 0, RunDecode, handedOver, 0, nullptr)};
  if (!owner) {
    delete handedOver;
    return decode(image, bytes);
  }
  const HANDLE thread = owner;
  const std::vector<SerialNumber> skins = SkinSerials();
  for (;;) {
    // The decode is dropped: the thread still holds the job and frees it when it ends.
    if (EndingInputQueued() || AnySkinGone(skins)) return nullptr;
    const DWORD woke = MsgWaitForMultipleObjects(1, &thread, FALSE, kRescanInterval, kAnsweredMessages);
    if (woke == WAIT_OBJECT_0) break;
    if (woke == WAIT_TIMEOUT) continue;
    if (woke != WAIT_OBJECT_0 + 1) {
      // The wait itself failed: the decode is waited for as it is.
      WaitForSingleObject(thread, INFINITE);
      break;
    }
    // PeekMessage delivers the sent messages; of the posted ones only paint is taken.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) DispatchMessageA(&message);
  }
  image = std::move(job->Image);
  return image.GetHandle();
}
