/*
 * Checks that HandleOwner frees each handle exactly once, with the deleter that came with it,
 * across construction, Reset, Disown and moves. It also checks that ScopeExit runs its action once
 * when its scope is left, even by an exception. A recording deleter appends its tag and the handle
 * to one shared log. Each case clears that log, runs its steps and compares the log with its
 * expected frees, so both order and count matter. The static asserts at the end pin down which
 * constructions and Reset calls must not compile.
 */
#include "ui/engine/handle_owner.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/engine/scope_exit.h"

namespace {

// A handle is the address of one of these; a freeing is recorded with the deleter's tag.
int Objects[3];
// Three distinct addresses serve as handles; the ints themselves are never read.
int* const A = &Objects[0];
int* const B = &Objects[1];
int* const C = &Objects[2];

struct Freeing {
  char Deleter;
  int* Handle;
  bool operator==(const Freeing&) const = default;
};
std::vector<Freeing> Freed;

// The tag shows in the log which deleter freed a handle, so a case can tell an old deleter from a
// new one.
struct RecordingDeleter {
  char Tag = '?';
  void operator()(int* handle) const { Freed.push_back({Tag, handle}); }
};
using Owner = HandleOwner<int*, RecordingDeleter>;

struct Case {
  const char* What;
  std::function<void()> Steps;
  std::vector<Freeing> Expected;
};

TEST(HandleOwner, FreesEachHandleOnceWithItsOwnDeleter) {
  const Case cases[] = {
      {"going out of scope", [] { Owner owner{A, {'a'}}; }, {{'a', A}}},
      {"an empty owner", [] { Owner owner; owner.Reset(); }, {}},
      {"reset to another handle, then out of scope",
       [] {
         Owner owner{A, {'a'}};
         // Reset frees A at once with the current deleter, and B is freed when the owner leaves
         // scope.
         owner.Reset(B);
         EXPECT_EQ(owner.Get(), B);
       },
       {{'a', A}, {'a', B}}},
      {"reset to the handle held", [] { Owner owner{A, {'a'}}; owner.Reset(A); }, {{'a', A}}},
      {"reset with a new deleter: the old handle goes with the old one",
       [] {
         Owner owner{A, {'a'}};
         owner.Reset(B, {'b'});
       },
       {{'a', A}, {'b', B}}},
      {"disowned",
       [] {
         Owner owner{A, {'a'}};
         EXPECT_EQ(owner.Disown(), A);
         EXPECT_EQ(owner.Get(), nullptr);
       },
       {}},
      {"moved out: the source is left empty",
       [] {
         Owner source{A, {'a'}};
         // After the move only target holds A, and its Reset frees it, so neither destructor adds
         // a second free.
         Owner target{std::move(source)};
         EXPECT_EQ(source.Get(), nullptr);
         EXPECT_EQ(static_cast<int*>(target), A);
         target.Reset();
       },
       {{'a', A}}},
      {"moved onto an owner: its handle goes first, the deleter comes along",
       [] {
         Owner target{B, {'b'}};
         Owner source{C, {'c'}};
         // The target's own handle B is freed during the assignment, before the scope ends, and C
         // later leaves with the 'c' deleter.
         target = std::move(source);
         EXPECT_EQ(Freed, (std::vector<Freeing>{{'b', B}}));
         EXPECT_EQ(source.Get(), nullptr);
       },
       {{'b', B}, {'c', C}}},
      {"moved onto itself",
       [] {
         Owner owner{A, {'a'}};
         Owner& same = owner;
         // Moving an owner onto itself must keep the handle and free nothing early.
         owner = std::move(same);
         EXPECT_EQ(owner.Get(), A);
       },
       {{'a', A}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Every case shares the log, so it is emptied before each one.
    Freed.clear();
    c.Steps();
    EXPECT_EQ(Freed, c.Expected);
  }
}

TEST(ScopeExit, RunsOnceWhenTheScopeIsLeftEvenByAThrow) {
  int runs = 0;
  { const ScopeExit count{[&] { ++runs; }}; }
  EXPECT_EQ(runs, 1);
  try {
    const ScopeExit count{[&] { ++runs; }};
    // Unwinding from this throw destroys the guard, so runs is 2 once the catch is done.
    throw std::runtime_error("leaving");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(runs, 2);
}

// What must not compile. An owner built from, or reset with, another owner would free the
// handle twice (the other owner reads as its raw handle); a guard whose action could throw
// while it is moved in could leave the scope with nothing to undo.
struct OtherDeleter {
  void operator()(int*) const {}
};
using OtherOwner = HandleOwner<int*, OtherDeleter>;
using ConstOwner = HandleOwner<const int*, RecordingDeleter>;
// True when Reset accepts exactly these arguments, so a static_assert can check an overload
// without calling it.
template <typename Target, typename... Arguments>
concept Resettable = requires(Target target, Arguments... arguments) { target.Reset(arguments...); };
static_assert(std::is_constructible_v<Owner, int*> && std::is_constructible_v<Owner, int*, RecordingDeleter>);
static_assert(!std::is_constructible_v<Owner, const OtherOwner&>);
static_assert(!std::is_constructible_v<Owner, OtherOwner&&>);
static_assert(!std::is_constructible_v<Owner, const OtherOwner&, RecordingDeleter>);
static_assert(!std::is_constructible_v<Owner, const Owner&, RecordingDeleter>);
static_assert(!std::is_constructible_v<ConstOwner, const Owner&>);
static_assert(Resettable<Owner, int*> && Resettable<Owner, int*, RecordingDeleter>);
static_assert(!Resettable<Owner, const OtherOwner&>);
static_assert(!Resettable<Owner, const OtherOwner&, RecordingDeleter>);
static_assert(!Resettable<Owner, const Owner&, RecordingDeleter>);

// A callable whose move constructor may throw; ScopeExit must refuse it, which Guardable detects
// by whether ScopeExit<Action> names a type at all.
struct ThrowingMove {
  ThrowingMove() = default;
  ThrowingMove(ThrowingMove&&) noexcept(false) {}
  void operator()() const {}
};
template <typename Action>
concept Guardable = requires { typename ScopeExit<Action>; };
static_assert(Guardable<void (*)()> && Guardable<std::function<void()>>);
static_assert(!Guardable<ThrowingMove>);

}  // namespace
