// ScopeExit: runs an action when the scope it was made in is left, however it is left.
// For what is undone at the end of a routine without being a handle (a flag that was set).
#pragma once

#include <type_traits>
#include <utility>

// The action is moved in without a chance to fail, so that nothing can come between making
// the guard and the guard holding its action.
template <typename Action>
  requires std::is_nothrow_move_constructible_v<Action>
class ScopeExit {
 public:
  explicit ScopeExit(Action action) noexcept : Undo(std::move(action)) {}
  ~ScopeExit() { Undo(); }

  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  Action Undo;
};
