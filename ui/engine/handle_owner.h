// HandleOwner: the owner of one handle (a GDI, GDI+, USER or other handle; empty is the
// handle's zero value), freed by its deleter when the owner goes or takes another handle.
// Move-only: a copy would free the handle twice. A deleter may carry what freeing needs
// besides the handle (the window a DC was taken from).
//
// The owner reads as its raw handle, so that it is handed to the drawing and window calls
// as it is; only the owner frees it.
#pragma once

#include <utility>

template <typename Handle, typename Deleter>
class HandleOwner {
 public:
  HandleOwner() = default;
  explicit HandleOwner(Handle handle, Deleter deleter = Deleter{}) noexcept
      : Held(handle), Free(std::move(deleter)) {}
  // Another owner is never taken for its handle: both would free it.
  template <typename OtherHandle, typename OtherDeleter>
  explicit HandleOwner(const HandleOwner<OtherHandle, OtherDeleter>&) = delete;
  template <typename OtherHandle, typename OtherDeleter>
  HandleOwner(const HandleOwner<OtherHandle, OtherDeleter>&, Deleter) = delete;
  ~HandleOwner() { Reset(); }

  HandleOwner(const HandleOwner&) = delete;
  HandleOwner& operator=(const HandleOwner&) = delete;
  HandleOwner(HandleOwner&& other) noexcept : Held(other.Disown()), Free(std::move(other.Free)) {}
  HandleOwner& operator=(HandleOwner&& other) noexcept {
    if (this != &other) {
      Reset(other.Disown());
      Free = std::move(other.Free);
    }
    return *this;
  }

  Handle Get() const noexcept { return Held; }
  operator Handle() const noexcept { return Held; }  // NOLINT: reads as the raw handle

  // Frees the handle held, unless it is `handle` itself, and takes `handle` over.
  void Reset(Handle handle = Handle{}) noexcept {
    const Handle old = std::exchange(Held, handle);
    if (old != Handle{} && old != handle) Free(old);
  }
  // The same with a new deleter for `handle` (the old handle goes with the old deleter).
  void Reset(Handle handle, Deleter deleter) noexcept {
    Reset(handle);
    Free = std::move(deleter);
  }
  // Another owner is never read as its handle here: both would free it.
  template <typename OtherHandle, typename OtherDeleter>
  void Reset(const HandleOwner<OtherHandle, OtherDeleter>&) = delete;
  template <typename OtherHandle, typename OtherDeleter>
  void Reset(const HandleOwner<OtherHandle, OtherDeleter>&, Deleter) = delete;
  // Gives the handle up unfreed: the caller (or nobody) owns it from here.
  Handle Disown() noexcept { return std::exchange(Held, Handle{}); }

 private:
  Handle Held{};
  [[no_unique_address]] Deleter Free{};
};

// The deleter that is a single call on the handle: HandleOwner<GpPen*, FreeWith<GdipDeletePen>>.
template <auto Free>
struct FreeWith {
  template <typename Handle>
  void operator()(Handle handle) const {
    Free(handle);
  }
};
