/*
 * Two separate counters that pre-increment, so each first hands out 1.
 */
#include "ui/model/serials.h"

namespace {

SerialNumber ControlSerials = 0;
SerialNumber SkinSerials = 0;

}  // namespace

SerialNumber NewControlSerial() { return ++ControlSerials; }

SerialNumber NewSkinSerial() { return ++SkinSerials; }
