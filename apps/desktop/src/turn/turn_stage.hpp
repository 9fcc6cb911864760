#pragma once
// The frame of a turn, below every part that may define a piece of it: the providers, which make
// the values a stage asks for by type before the first stage runs, and the stages that may
// answer. A stage names by type the values it reads (provided, or left by an earlier stage) and
// those it leaves for later ones, a provider those it is made from, and the view of each lets it
// touch no other: the compiler holds them to their declarations, and the turn's list can be
// checked against the declarations (unmet_reads) before any turn.

#include <algorithm>
#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/try.hpp"

namespace mirevast::turn {

// Whether the stage answered the turn, which then ends.
enum class StageEnd { go_on, answered };

// A value one stage leaves for the later ones: its type and the name the declarations use.
template <typename S>
concept Slot = requires {
  typename S::Value;
  { S::name } -> std::convertible_to<std::string_view>;
};

// A screen of the application the answer opens before its words.
struct Navigate {
  std::string route;  // front-end path, "/settings"
  std::string label;
};

// What a stage ends the turn with, without a model.
struct Answer {
  std::string text;
  std::optional<Navigate> navigate = std::nullopt;
  // How the turn's end names its cost ("Free", …); none for an answer that ends without it.
  std::optional<std::string_view> cost_class = std::nullopt;
};

// The answer left for the part running the turn to store and send.
struct AnswerSlot {
  using Value = Answer;
  static constexpr std::string_view name = "answer";
};

template <Slot... S>
struct Reads {};
template <Slot... S>
struct Writes {};

// The values the providers made and the stages of one turn have left so far, one per slot name.
// A value may be move-only (a session holds its secret token), so each is held behind a pointer
// of its type, where it stays until the turn ends.
class SlotValues {
 public:
  template <Slot S>
  void put(typename S::Value value) {
    using Value = typename S::Value;
    std::shared_ptr<void> held = std::make_shared<Value>(std::move(value));
    if (Entry* entry = find(S::name)) {
      entry->value = std::move(held);
    } else {
      values_.push_back({S::name, typeid(Value), std::move(held)});
    }
  }

  // A stage that goes on has left what it declares, so a provided value or an earlier stage's is
  // always here.
  template <Slot S>
  typename S::Value& at() {
    using Value = typename S::Value;
    Entry* entry = find(S::name);
    if (entry == nullptr) {
      wiring_fault("no provider or stage left", S::name);
    }
    if (entry->type != typeid(Value)) {
      wiring_fault("two slots of different types are named", S::name);
    }
    return *static_cast<Value*>(entry->value.get());
  }

  bool holds(std::string_view name) const;

  [[noreturn]] static void wiring_fault(const char* what, std::string_view name) {
    std::fprintf(stderr, "turn stages: %s %.*s\n", what, static_cast<int>(name.size()),
                 name.data());
    std::abort();
  }

 private:
  struct Entry {
    std::string_view name;
    std::type_index type;
    std::shared_ptr<void> value;
  };

  Entry* find(std::string_view name);

  std::vector<Entry> values_;
};

// What a provider sees: the turn's own input and the provided values it is made from.
template <typename Turn, typename Read>
class ProviderView;

template <typename Turn, Slot... R>
class ProviderView<Turn, Reads<R...>> {
 public:
  ProviderView(Turn& turn, SlotValues& values) : turn_(turn), values_(values) {}

  Turn& turn() const { return turn_; }

  template <Slot S>
  requires(std::same_as<S, R> || ...) typename S::Value& get() const {
    return values_.template at<S>();
  }

 private:
  Turn& turn_;
  SlotValues& values_;
};

template <typename Turn, typename Read, typename Write>
class StageView;

// What one stage sees: the turn's own input, the slots it reads and those it writes.
template <typename Turn, Slot... R, Slot... W>
class StageView<Turn, Reads<R...>, Writes<W...>> {
 public:
  StageView(Turn& turn, SlotValues& values) : turn_(turn), values_(values) {}

  Turn& turn() const { return turn_; }

  // A read slot, or a written one after its put; a later stage may take from it.
  template <Slot S>
  requires((std::same_as<S, R> || ...) || (std::same_as<S, W> || ...))
      typename S::Value& get() const {
    return values_.template at<S>();
  }

  template <Slot S>
  requires(std::same_as<S, W> || ...) void put(typename S::Value value) const {
    values_.template put<S>(std::move(value));
  }

  // Ends the turn with an answer: a stage outside the chat never stores one itself.
  StageEnd answer(Answer answer) const {
    values_.template put<AnswerSlot>(std::move(answer));
    return StageEnd::answered;
  }

 private:
  Turn& turn_;
  SlotValues& values_;
};

// A stage as the turn runs it: its name, its declaration by slot name, and its run.
template <typename Turn, typename Error>
struct Stage {
  std::string_view name;
  std::vector<std::string_view> reads;
  std::vector<std::string_view> writes;
  std::expected<StageEnd, Error> (*run)(Turn& turn, SlotValues& values);
};

// A provider as the turn runs it: the slot it fills, the provided slots it is made from, and
// the making, which leaves the value or fails the turn before any stage has run.
template <typename Turn, typename Error>
struct Provider {
  std::string_view slot;
  std::vector<std::string_view> reads;
  std::expected<void, Error> (*provide)(Turn& turn, SlotValues& values);
};

// One turn's list: its providers, made first in their order, then its stages, run in theirs
// until one answers.
template <typename Turn, typename Error>
struct StageList {
  std::vector<Provider<Turn, Error>> providers;
  std::vector<Stage<Turn, Error>> stages;
};

template <typename Function>
struct StageFunction;

template <typename Turn, typename Error, Slot... R, Slot... W>
struct StageFunction<std::expected<StageEnd, Error> (*)(
    const StageView<Turn, Reads<R...>, Writes<W...>>&)> {
  using TurnType = Turn;
  using Result = std::expected<StageEnd, Error>;
  using View = StageView<Turn, Reads<R...>, Writes<W...>>;

  static std::vector<std::string_view> reads() { return {R::name...}; }
  static std::vector<std::string_view> writes() { return {W::name...}; }
};

// A stage that cannot fail answers its end alone.
template <typename Turn, Slot... R, Slot... W>
struct StageFunction<StageEnd (*)(const StageView<Turn, Reads<R...>, Writes<W...>>&)> {
  using TurnType = Turn;
  using Result = StageEnd;
  using View = StageView<Turn, Reads<R...>, Writes<W...>>;

  static std::vector<std::string_view> reads() { return {R::name...}; }
  static std::vector<std::string_view> writes() { return {W::name...}; }
};

template <typename Function>
struct ProviderFunction;

template <typename Turn, typename Value, typename Failure, Slot... R>
struct ProviderFunction<std::expected<Value, Failure> (*)(const ProviderView<Turn, Reads<R...>>&)> {
  using TurnType = Turn;
  using Made = Value;
  using Error = Failure;
  using View = ProviderView<Turn, Reads<R...>>;
  static constexpr bool can_fail = true;

  static std::vector<std::string_view> reads() { return {R::name...}; }
};

// A provider that cannot fail answers its value alone.
template <typename Turn, typename Value, Slot... R>
struct ProviderFunction<Value (*)(const ProviderView<Turn, Reads<R...>>&)> {
  using TurnType = Turn;
  using Made = Value;
  using View = ProviderView<Turn, Reads<R...>>;
  static constexpr bool can_fail = false;

  static std::vector<std::string_view> reads() { return {R::name...}; }
};

inline bool goes_on(StageEnd end) {
  return end == StageEnd::go_on;
}

template <typename Error>
bool goes_on(const std::expected<StageEnd, Error>& end) {
  return end && *end == StageEnd::go_on;
}

// A stage that goes on is held to having left every slot it declares.
template <auto Run>
typename StageFunction<decltype(Run)>::Result run_declared(
    typename StageFunction<decltype(Run)>::TurnType& turn, SlotValues& values) {
  using Function = StageFunction<decltype(Run)>;
  auto end = Run(typename Function::View(turn, values));
  if (goes_on(end)) {
    for (std::string_view name : Function::writes()) {
      if (!values.holds(name)) {
        SlotValues::wiring_fault("a stage went on without leaving", name);
      }
    }
  }
  return end;
}

// The stage of a function taking its view, declared by the view's type.
template <auto Run>
auto declare_stage(std::string_view name) {
  using Function = StageFunction<decltype(Run)>;
  return Stage<typename Function::TurnType, typename Function::Result::error_type>{
      name, Function::reads(), Function::writes(), run_declared<Run>};
}

// The value of a provider, made from the turn and the provided values it reads, left in its slot.
template <Slot S, auto Make, typename Error>
std::expected<void, Error> provide_declared(
    typename ProviderFunction<decltype(Make)>::TurnType& turn, SlotValues& values) {
  using Function = ProviderFunction<decltype(Make)>;
  static_assert(std::same_as<typename Function::Made, typename S::Value>,
                "a provider makes the value of its slot");
  auto made = Make(typename Function::View(turn, values));
  if constexpr (Function::can_fail) {
    MIREVAST_TRY(typename S::Value value, std::move(made));
    values.template put<S>(std::move(value));
  } else {
    values.template put<S>(std::move(made));
  }
  return {};
}

// The provider of a slot from a function taking its view, declared by the view's type; one that
// cannot fail is given the list's error type.
template <Slot S, auto Make, typename Error = typename ProviderFunction<decltype(Make)>::Error>
Provider<typename ProviderFunction<decltype(Make)>::TurnType, Error> declare_provider() {
  return {S::name, ProviderFunction<decltype(Make)>::reads(), provide_declared<S, Make, Error>};
}

// Each read that no provider before it makes and no earlier stage writes, as "<stage> reads
// <slot>" (a provider by its slot's name), in the list's order.
template <typename Turn, typename Error>
std::vector<std::string> unmet_reads(const StageList<Turn, Error>& list) {
  std::vector<std::string_view> available;
  std::vector<std::string> unmet;
  const auto check = [&](std::string_view reader, const std::vector<std::string_view>& reads) {
    for (std::string_view read : reads) {
      if (std::find(available.begin(), available.end(), read) == available.end()) {
        unmet.push_back(std::string(reader) + " reads " + std::string(read));
      }
    }
  };
  for (const Provider<Turn, Error>& provider : list.providers) {
    check(provider.slot, provider.reads);
    available.push_back(provider.slot);
  }
  for (const Stage<Turn, Error>& stage : list.stages) {
    check(stage.name, stage.reads);
    available.insert(available.end(), stage.writes.begin(), stage.writes.end());
  }
  return unmet;
}

// One turn: every provided value made, then each stage in its order until one answers.
template <typename Turn, typename Error>
std::expected<StageEnd, Error> run_stage_list(const StageList<Turn, Error>& list, Turn& turn) {
  SlotValues values;
  for (const Provider<Turn, Error>& provider : list.providers) {
    MIREVAST_TRY(provider.provide(turn, values));
  }
  for (const Stage<Turn, Error>& stage : list.stages) {
    MIREVAST_TRY(const StageEnd end, stage.run(turn, values));
    if (end == StageEnd::answered) {
      return StageEnd::answered;
    }
  }
  return StageEnd::go_on;
}

}  // namespace mirevast::turn
