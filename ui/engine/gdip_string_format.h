// GdipStringFormat: the owner of one GDI+ string format.
#pragma once

#include "ui/engine/gdiplus_api.h"
#include "ui/engine/gdiplus_owners.h"

class GdipStringFormat {
 public:
  GdipStringFormat() = default;
  GdipStringFormat(const GdipStringFormat& other);  // an independent copy (Clone)
  GdipStringFormat& operator=(const GdipStringFormat& other);
  GdipStringFormat(GdipStringFormat&& other) noexcept = default;
  GdipStringFormat& operator=(GdipStringFormat&& other) noexcept = default;

  GdipStringFormat Clone() const { return GdipStringFormat(*this); }

  void Delete();
  // Starts from a private copy of the generic typographic format (the process-wide one is
  // shared by every caller and must not be changed or deleted).
  void FromGenericTypographic();
  bool SetAlign(StringAlignment align);
  bool SetTrimming(StringTrimming trimming);
  bool SetHotkeyPrefix(HotkeyPrefix prefix);
  bool SetFlags(INT flags);
  int GetAlign() const;
  GpStringFormat* GetHandle() const { return Handle.Get(); }

 private:
  StringFormatOwner Handle;  // deleted with the object
};
