#include "ui/model/stale_state_poison.h"

#if defined(MORVANE_STALE_STATE_POISON)

#include <windows.h>

#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <vector>

#include "ui/model/window_model.h"

namespace {

// What old storage is filled with: no valid pointer, handle, index or size looks like it.
constexpr unsigned char kPoison = 0xDB;
// How many old records stay filled with the pattern (and allocated, so that nothing new
// takes their place) before their memory is given back.
constexpr std::size_t kQuarantined = 4096;

// Never destroyed: skins still attached when the process ends call out from static
// destructors, after function-local statics may be gone.
template <typename Table>
std::deque<Table>& OldTables() {
  static auto* tables = new std::deque<Table>;
  return *tables;
}

std::deque<void*>& OldRecords() {
  static auto* records = new std::deque<void*>;
  return *records;
}

void Quarantine(void* storage) {
  auto& records = OldRecords();
  records.push_back(storage);
  if (records.size() > kQuarantined) {
    ::operator delete(records.front());
    records.pop_front();
  }
}

// The record moved to new storage; the old storage is destroyed (it owns nothing after the
// move) and filled with the pattern.
template <typename Record>
std::unique_ptr<Record> Relocated(std::unique_ptr<Record> old) {
  if (!old) return old;
  auto fresh = std::make_unique<Record>(std::move(*old));
  Record* storage = old.release();
  std::destroy_at(storage);
  std::memset(static_cast<void*>(storage), kPoison, sizeof(Record));
  Quarantine(storage);
  return fresh;
}

// The table gets a new buffer; the old one keeps only emptied slots for a while.
template <typename Table, typename Move>
void RelocateTable(Table& table, Move move) {
  Table fresh;
  fresh.reserve(table.capacity());
  for (auto& slot : table) fresh.push_back(move(std::move(slot)));
  auto& old = OldTables<Table>();
  old.push_back(std::move(table));
  if (old.size() > kQuarantined) old.pop_front();
  table = std::move(fresh);
}

}  // namespace

bool StaleStatePoisonOn() {
  static const bool on = [] {
    char value[8] = {};
    const DWORD length = GetEnvironmentVariableA("MORVANE_POISON_STALE_STATE", value, sizeof value);
    return length == 1 && value[0] == '1';
  }();
  return on;
}

void CallingOut() {
  if (!StaleStatePoisonOn()) return;
  RelocateTable(WindowTable, [](std::unique_ptr<WindowRecord> window) {
    window = Relocated(std::move(window));
    RelocateTable(window->ControlTable,
                  [](std::unique_ptr<ControlRecord> control) { return Relocated(std::move(control)); });
    return window;
  });
}

#endif
