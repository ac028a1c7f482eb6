/*
 * Wraps one GDI+ string format held in a StringFormatOwner. Copies clone the handle, and
 * FromGenericTypographic starts from a private clone of the shared generic format. Each setter
 * returns false, and the getter 0, when no format is held or GDI+ fails.
 */
#include "ui/engine/gdip_string_format.h"

// A failed clone leaves the copy empty rather than sharing the handle, which both objects would
// then delete.
GdipStringFormat::GdipStringFormat(const GdipStringFormat& other) {
  GpStringFormat* copy = nullptr;
  if (other.Handle && GdipCloneStringFormat(other.Handle, &copy) == Ok) Handle.Reset(copy);
}

GdipStringFormat& GdipStringFormat::operator=(const GdipStringFormat& other) {
  // Builds the clone first and moves it in, so the held format is freed only once its replacement
  // exists.
  if (this != &other) *this = GdipStringFormat(other);
  return *this;
}

void GdipStringFormat::Delete() { Handle.Reset(); }

void GdipStringFormat::FromGenericTypographic() {
  // Deleting first means that any failure below leaves the object empty, not holding the previous
  // format.
  Delete();
  GpStringFormat* generic = nullptr;
  if (GdipStringFormatGetGenericTypographic(&generic) != Ok || !generic) return;
  GpStringFormat* copy = nullptr;
  if (GdipCloneStringFormat(generic, &copy) == Ok) Handle.Reset(copy);
}

bool GdipStringFormat::SetAlign(StringAlignment align) {
  return Handle && GdipSetStringFormatAlign(Handle, align) == Ok;
}

bool GdipStringFormat::SetTrimming(StringTrimming trimming) {
  return Handle && GdipSetStringFormatTrimming(Handle, trimming) == Ok;
}

bool GdipStringFormat::SetHotkeyPrefix(HotkeyPrefix prefix) {
  return Handle && GdipSetStringFormatHotkeyPrefix(Handle, prefix) == Ok;
}

bool GdipStringFormat::SetFlags(INT flags) {
  return Handle && GdipSetStringFormatFlags(Handle, flags) == Ok;
}

int GdipStringFormat::GetAlign() const {
  StringAlignment align = StringAlignmentNear;
  // 0 is also the value of StringAlignmentNear, so no format or a failed query reads the same as
  // near alignment.
  if (!Handle || GdipGetStringFormatAlign(Handle, &align) != Ok) return 0;
  return static_cast<int>(align);
}
