// The turn frame: the order check finds a read that no provider makes and no earlier stage
// writes, what a provider makes and a stage leaves reaches the later ones, a provider's failure
// ends the turn before any stage, and a stage that goes on without leaving its slot stops the
// program instead of handing a later stage nothing.

#include "turn/turn_stage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirevast::turn {
namespace {

// The turn the stages work on. The tests use seen both as input, which providers and stages look
// at, and as the record of what a stage did.
struct Given {
  std::vector<std::string> seen;
};

// A slot is a type used as a key: Value is what it holds, and name is how the order check and the
// stop message refer to it.
struct Words {
  using Value = int;
  static constexpr std::string_view name = "words";
};

struct Mood {
  using Value = std::string;
  static constexpr std::string_view name = "mood";
};

struct Name {
  using Value = std::string;
  static constexpr std::string_view name = "name";
};

using Result = std::expected<StageEnd, std::string>;
using TestStage = Stage<Given, std::string>;
using TestList = StageList<Given, std::string>;

Result count_words(const StageView<Given, Reads<>, Writes<Words>>& stage) {
  stage.put<Words>(3);
  return StageEnd::go_on;
}

// Depends on count_words having run: its 3 is above 2, so the mood becomes "chatty".
Result read_mood(const StageView<Given, Reads<Words>, Writes<Mood>>& stage) {
  stage.put<Mood>(stage.get<Words>() > 2 ? "chatty" : "terse");
  return StageEnd::go_on;
}

// Ends the turn and leaves no slot. Its result goes into the turn itself, where a test can read it
// after the run.
Result answer(const StageView<Given, Reads<Words, Mood>, Writes<>>& stage) {
  stage.turn().seen.push_back(stage.get<Mood>() + " " + std::to_string(stage.get<Words>()));
  return StageEnd::answered;
}

// Declares that it writes Words but never puts it, which the compiler accepts; the breach shows
// only when the stage runs.
Result forget_words(const StageView<Given, Reads<>, Writes<Words>>&) {
  return StageEnd::go_on;
}

// A stage that cannot fail: it answers in words when the words were counted, else goes on.
StageEnd answer_in_words(const StageView<Given, Reads<>, Writes<Words>>& stage) {
  if (stage.turn().seen.empty()) {
    stage.put<Words>(0);
    return StageEnd::go_on;
  }
  // Words is declared but not put on this path. That is allowed because the slots are owed only by
  // a stage that goes on.
  return stage.answer({.text = "counted"});
}

// The same breach as forget_words, but with a plain StageEnd as the return type instead of an
// expected.
StageEnd forget_words_plainly(const StageView<Given, Reads<>, Writes<Words>>&) {
  return StageEnd::go_on;
}

// Provides the words the turn was given so far, or fails on a turn given nothing.
std::expected<int, std::string> given_words(const ProviderView<Given, Reads<>>& turn) {
  if (turn.turn().seen.empty()) {
    return std::unexpected("nothing given");
  }
  return static_cast<int>(turn.turn().seen.size());
}

// A provider that reads another provider's value, so it must be listed after the one that makes
// Words.
std::string name_of(const ProviderView<Given, Reads<Words>>& turn) {
  return "words " + std::to_string(turn.get<Words>());
}

Result answer_with_name(const StageView<Given, Reads<Name>, Writes<>>& stage) {
  stage.turn().seen.push_back(stage.get<Name>());
  return StageEnd::answered;
}

// Runs stages with no providers, so each value read has to come from an earlier stage.
Result run(const std::vector<TestStage>& stages, Given& given) {
  return run_stage_list(TestList{.providers = {}, .stages = stages}, given);
}

TEST(TurnStages, OrderCheckNamesEveryReadNoEarlierStageWrites) {
  const TestStage words = declare_stage<count_words>("words");
  const TestStage mood = declare_stage<read_mood>("mood");
  const TestStage reply = declare_stage<answer>("answer");
  struct Case {
    std::vector<TestStage> stages;
    std::vector<std::string> unmet;
  };
  // A write counts only for stages after it: with mood before words, mood's read is unmet although
  // words follows. The lone answer reports both of its reads, in the order it declares them.
  const std::vector<Case> cases = {
      {{words, mood, reply}, {}},
      {{mood, words, reply}, {"mood reads words"}},
      {{words, reply, mood}, {"answer reads mood"}},
      {{reply}, {"answer reads words", "answer reads mood"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unmet_reads(TestList{.providers = {}, .stages = c.stages}), c.unmet);
  }
}

TEST(TurnStages, OrderCheckCountsProvidedValuesBeforeEveryStage) {
  const auto words = declare_provider<Words, given_words>();
  // name_of returns a plain string and so names no error type; the third argument supplies it.
  // given_words carries its own in its expected.
  const auto name = declare_provider<Name, name_of, std::string>();
  const TestStage reply = declare_stage<answer_with_name>("answer");
  const TestStage counted = declare_stage<read_mood>("mood");
  struct Case {
    TestList list;
    std::vector<std::string> unmet;
  };
  // In the second case name comes before words, so only the provider's own read is unmet; the
  // answer still finds its name provided.
  const std::vector<Case> cases = {
      {{{words, name}, {counted, reply}}, {}},
      {{{name, words}, {reply}}, {"name reads words"}},
      {{{words}, {reply}}, {"answer reads name"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unmet_reads(c.list), c.unmet);
  }
}

TEST(TurnStages, StagesReadWhatProvidersMadeAndAFailedProviderEndsTheTurn) {
  const TestList list{
      {declare_provider<Words, given_words>(), declare_provider<Name, name_of, std::string>()},
      {declare_stage<answer_with_name>("answer")}};
  // Two entries make Words 2, from which name_of makes "words 2"; the stage then appends that as
  // the third entry.
  Given given{.seen = {"a", "b"}};
  EXPECT_EQ(run_stage_list(list, given), Result(StageEnd::answered));
  EXPECT_EQ(given.seen, (std::vector<std::string>{"a", "b", "words 2"}));

  // With nothing seen, given_words fails and its error becomes the result of the run. The list
  // staying empty shows that the answer stage never ran.
  Given nothing;
  EXPECT_EQ(run_stage_list(list, nothing), Result(std::unexpected("nothing given")));
  EXPECT_TRUE(nothing.seen.empty());
}

TEST(TurnStages, LaterStagesReadWhatEarlierOnesLeft) {
  Given given;
  const Result end = run({declare_stage<count_words>("words"), declare_stage<read_mood>("mood"),
                          declare_stage<answer>("answer")},
                         given);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(*end, StageEnd::answered);
  EXPECT_EQ(given.seen, std::vector<std::string>{"chatty 3"});
}

TEST(TurnStagesDeathTest, StageThatGoesOnWithoutItsSlotStopsTheProgram) {
  Given given;
  // The death check runs the statement in a child process, so the stop does not end the test
  // program. The message names the slot that was not left.
  EXPECT_DEATH(run({declare_stage<forget_words>("words")}, given),
               "a stage went on without leaving words");
}

TEST(TurnStages, StageThatCannotFailLeavesItsAnswerOrItsSlots) {
  Given quiet;
  SlotValues going_on;
  EXPECT_EQ(run_declared<answer_in_words>(quiet, going_on), StageEnd::go_on);
  // A slot holding 0 still counts as left, so the check is about presence and not about the value.
  EXPECT_EQ(going_on.at<Words>(), 0);
  EXPECT_FALSE(going_on.holds(AnswerSlot::name));

  // One entry already seen sends the stage down its answering path, so the answer slot is filled
  // and Words stays absent.
  Given counted{.seen = {"3"}};
  SlotValues answered;
  EXPECT_EQ(run_declared<answer_in_words>(counted, answered), StageEnd::answered);
  EXPECT_EQ(answered.at<AnswerSlot>().text, "counted");
  EXPECT_FALSE(answered.holds(Words::name));
}

TEST(TurnStagesDeathTest, StageThatCannotFailIsHeldToItsSlotsToo) {
  Given given;
  SlotValues values;
  // Calls run_declared directly, which shows that the slot check happens there and does not need
  // run_stage_list around the stage.
  EXPECT_DEATH(run_declared<forget_words_plainly>(given, values),
               "a stage went on without leaving words");
}

}  // namespace
}  // namespace mirevast::turn
