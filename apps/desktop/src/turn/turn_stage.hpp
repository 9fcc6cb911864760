#pragma once
// The frame of a turn's stages, below every part that may define one. A stage names by type the
// values it reads from earlier stages and those it leaves for later ones, and its view of the
// turn lets it touch no other: the compiler holds a stage to its declaration, and the list of
// stages in their order can be checked against the declarations (unmet_reads) before any turn.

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

// The values the stages of one turn have left so far, one per slot name. A value may be
// move-only (a session holds its secret token), so each is held behind a pointer of its type.
class Board {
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

  // A stage that goes on has left what it declares, so an earlier stage's value is always here.
  template <Slot S>
  typename S::Value& at() {
    using Value = typename S::Value;
    Entry* entry = find(S::name);
    if (entry == nullptr) {
      wiring_fault("no stage left", S::name);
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

template <typename Turn, typename Read, typename Write>
class StageView;

// What one stage sees: the turn's own input, the slots it reads and those it writes.
template <typename Turn, Slot... R, Slot... W>
class StageView<Turn, Reads<R...>, Writes<W...>> {
 public:
  StageView(Turn& turn, Board& board) : turn_(turn), board_(board) {}

  Turn& turn() const { return turn_; }

  // A read slot, or a written one after its put; a later stage may take from it.
  template <Slot S>
  requires((std::same_as<S, R> || ...) || (std::same_as<S, W> || ...))
      typename S::Value& get() const {
    return board_.template at<S>();
  }

  template <Slot S>
  requires(std::same_as<S, W> || ...) void put(typename S::Value value) const {
    board_.template put<S>(std::move(value));
  }

  // Ends the turn with an answer: a stage outside the chat never stores one itself.
  StageEnd answer(Answer answer) const {
    board_.template put<AnswerSlot>(std::move(answer));
    return StageEnd::answered;
  }

 private:
  Turn& turn_;
  Board& board_;
};

// A stage as the turn runs it: its name, its declaration by slot name, and its run.
template <typename Turn, typename Error>
struct Stage {
  std::string_view name;
  std::vector<std::string_view> reads;
  std::vector<std::string_view> writes;
  std::expected<StageEnd, Error> (*run)(Turn& turn, Board& board);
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
    typename StageFunction<decltype(Run)>::TurnType& turn, Board& board) {
  using Function = StageFunction<decltype(Run)>;
  auto end = Run(typename Function::View(turn, board));
  if (goes_on(end)) {
    for (std::string_view name : Function::writes()) {
      if (!board.holds(name)) {
        Board::wiring_fault("a stage went on without leaving", name);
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

// Each read that no earlier stage writes, as "<stage> reads <slot>", in the list's order.
template <typename Turn, typename Error>
std::vector<std::string> unmet_reads(const std::vector<Stage<Turn, Error>>& stages) {
  std::vector<std::string_view> written;
  std::vector<std::string> unmet;
  for (const Stage<Turn, Error>& stage : stages) {
    for (std::string_view read : stage.reads) {
      if (std::find(written.begin(), written.end(), read) == written.end()) {
        unmet.push_back(std::string(stage.name) + " reads " + std::string(read));
      }
    }
    written.insert(written.end(), stage.writes.begin(), stage.writes.end());
  }
  return unmet;
}

}  // namespace mirevast::turn
