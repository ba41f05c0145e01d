// The state machine framework: the state routine of the current state runs until it returns, a
// state change is seen when the routine next looks, and no table gap or busy routine can hang it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/harness.hpp"
#include "game/battle/archer/fsm_base.hpp"

namespace {

using namespace engine;

// Idle and Move loop a frame at a time while their state holds; Attack hands over to Idle at once;
// Hit returns at once without changing state; nothing for the other states.
class TestFsm : public FSM_Base {
 public:
  std::vector<std::string> entries;
  TestFsm() {
    SetStateRoutine(CharacterState::Idle, [this] { return Loop(CharacterState::Idle, "Idle"); });
    SetStateRoutine(CharacterState::Move, [this] { return Loop(CharacterState::Move, "Move"); });
    SetStateRoutine(CharacterState::Attack, [this] { return Handover(); });
    SetStateRoutine(CharacterState::Hit, [this] { return Instant(); });
  }
  Routine Loop(CharacterState mine, const char* name) {
    entries.push_back(name);
    while (state == mine) co_await NextFrame();
  }
  Routine Handover() {
    entries.push_back("Attack");
    SetState(CharacterState::Idle);
    co_return;
  }
  Routine Instant() {
    entries.push_back("Hit");
    co_return;
  }
};

TEST(FsmBase, CreationGivesABodyWithoutGravityThatDoesNotTurn) {
  testkit::Harness h;
  auto* fsm = GameObject::Create("Unit")->AddComponent<TestFsm>();
  ASSERT_TRUE(fsm->myRb);
  EXPECT_FLOAT_EQ(fsm->myRb->gravityScale(), 0);
  EXPECT_FLOAT_EQ(fsm->myRb->drag(), 5);
  EXPECT_TRUE(fsm->myRb->freezeRotation());
}

TEST(FsmBase, AStateChangeIsEnteredWhenTheRunningRoutineReturns) {
  testkit::Harness h;
  auto* fsm = GameObject::Create("Unit")->AddComponent<TestFsm>();
  EXPECT_EQ(fsm->entries, std::vector<std::string>{"Idle"});
  fsm->SetState(CharacterState::Move);
  EXPECT_EQ(fsm->entries.size(), 1u) << "nothing starts at SetState";
  h.step();
  EXPECT_EQ(fsm->entries, (std::vector<std::string>{"Idle", "Move"}));
  fsm->SetState(CharacterState::Move);  // the same state: nothing changes
  h.step(3);
  EXPECT_EQ(fsm->entries.size(), 2u);
}

TEST(FsmBase, EnablingTwiceLeavesOneLoop) {
  testkit::Harness h;
  auto* fsm = GameObject::Create("Unit")->AddComponent<TestFsm>();
  fsm->gameObject()->SetActive(false);
  fsm->gameObject()->SetActive(true);
  fsm->gameObject()->SetActive(false);
  fsm->gameObject()->SetActive(true);
  fsm->entries.clear();
  fsm->SetState(CharacterState::Move);
  h.step();
  fsm->SetState(CharacterState::Idle);
  h.step();
  EXPECT_EQ(fsm->entries, (std::vector<std::string>{"Move", "Idle"}));
}

TEST(FsmBase, StatesWithoutRoutineOrWithoutWaitDoNotHangTheFrame) {
  struct Case {
    CharacterState state;
    const char* log;
  };
  for (Case c : {Case{CharacterState::Stuned, "has no routine for state Stuned"},
                 Case{CharacterState::Hit, "returned without waiting"}}) {
    testkit::Harness h;
    auto* fsm = GameObject::Create("Unit")->AddComponent<TestFsm>();
    fsm->SetState(c.state);
    h.step(3);  // returns: the loop waited
    EXPECT_TRUE(h.log().Contains(c.log)) << c.log;
    EXPECT_EQ(h.log().Count(c.log), 1u) << "logged once";
    fsm->SetState(CharacterState::Move);
    h.step(2);
    EXPECT_EQ(fsm->entries.back(), "Move") << "the machine goes on once the state changes";
  }
}

TEST(FsmBase, StatesHandingOverWithoutWaitingAreEnteredInTheSameFrame) {
  testkit::Harness h;
  auto* fsm = GameObject::Create("Unit")->AddComponent<TestFsm>();
  fsm->entries.clear();
  fsm->SetState(CharacterState::Attack);
  h.step();
  EXPECT_EQ(fsm->entries, (std::vector<std::string>{"Attack", "Idle"}));
  EXPECT_EQ(fsm->state, CharacterState::Idle);
}

}  // namespace
