// The bow catalogue's card: it finds the blackboard when it is created and keeps the bow it is
// handed, drawing nothing.
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"
#include "game/collections/bow_book_slot.hpp"
#include "game/foundation/data_base_manager.hpp"

namespace {

// Boots a scene with nothing but the database object, then adds a card by hand and checks it
// before any further frame, so its pointers have to be set while the component is being added. A
// bow is then handed over, followed by null.
TEST(BowBookSlot, FindsTheBlackboardAndKeepsTheBowItIsGiven) {
  engine::testkit::Harness h;
  // A pointer left by an earlier test would satisfy the null check below.
  DataBaseManager::instance = nullptr;
  h.world().RegisterScene("Start", 0, [] { engine::GameObject::Create("DataBase")->AddComponent<DataBaseManager>(); });
  ASSERT_TRUE(engine::SceneManager::LoadScene("Start"));
  h.step();
  DataBaseManager* db = DataBaseManager::instance;
  ASSERT_NE(db, nullptr);
  // Row 6 is used below, so seven are needed.
  ASSERT_GE(db->BowList.size(), 7u);

  engine::GameObject* card = engine::GameObject::Create("BowBookSlot");
  engine::GameObject* name = engine::GameObject::Create("BowName", card->transform());
  auto* slot = card->AddComponent<BowBookSlot>();
  slot->BowName = name->AddComponent<engine::Text>();
  EXPECT_EQ(slot->theDatabase, db);
  ASSERT_NE(slot->theBow, nullptr) << "a blank record before any bow";
  EXPECT_EQ(slot->theBow->Index, 0);

  Bow* bow = db->BowList[6].get();
  slot->AddBow(bow);
  h.step();
  EXPECT_EQ(slot->theBow, bow);
  EXPECT_EQ(slot->BowName->text, "") << "nothing is drawn";
  slot->AddBow(nullptr);
  EXPECT_EQ(slot->theBow, bow) << "never left empty";
}

}  // namespace
