#include "ui/render/answering_decode.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "ui/engine/win32_owners.h"

namespace {

// The job owns a copy of the bytes: what the waiting thread runs meanwhile may change the
// caller's.
struct DecodeJob {
  std::vector<std::uint8_t> Bytes;
  PictureDecoder Decoder;
  GdipImage Image;
};

DWORD WINAPI Decode(void* parameter) {
  auto* job = static_cast<DecodeJob*>(parameter);
  job->Decoder(job->Image, job->Bytes);
  return 0;
}

// What wakes the waiting thread: a message sent to it, or a window of it to paint.
constexpr DWORD kAnsweredMessages = QS_SENDMESSAGE | QS_PAINT;

}  // namespace

GpImage* DecodeWhileAnswering(GdipImage& image, std::span<const std::uint8_t> bytes, PictureDecoder decode) {
  DecodeJob job{{bytes.begin(), bytes.end()}, decode, {}};
  const KernelHandleOwner owner{CreateThread(nullptr, 0, Decode, &job, 0, nullptr)};
  if (!owner) return decode(image, bytes);
  const HANDLE thread = owner;
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, kAnsweredMessages);
    if (woke == WAIT_OBJECT_0) break;
    if (woke != WAIT_OBJECT_0 + 1) {
      // The wait itself failed: the job lives on this stack until the decode ends.
      WaitForSingleObject(thread, INFINITE);
      break;
    }
    // PeekMessage delivers the sent messages; of the posted ones only paint is taken.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) DispatchMessageA(&message);
  }
  image = std::move(job.Image);
  return image.GetHandle();
}
