// DataBaseManager as a persistent manager: the first one builds the tables and survives scene
// loads; a later copy goes without building anything.
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"
#include "game/foundation/data_base_manager.hpp"

namespace {

TEST(DataBaseManagerLifetime, FirstKeepsTheTablesLaterCopiesGo) {
  engine::testkit::Harness h;
  DataBaseManager::instance = nullptr;
  h.world().RegisterScene("Start", 0, [] { engine::GameObject::Create("DataBase")->AddComponent<DataBaseManager>(); });
  h.world().RegisterScene("Other", 1, [] { engine::GameObject::Create("Other"); });

  ASSERT_TRUE(engine::SceneManager::LoadScene("Start"));
  h.step();
  DataBaseManager* first = DataBaseManager::instance;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->initialized());
  ASSERT_EQ(first->StageList.size(), 150u);
  const Stage* stage1 = first->StageList[0].get();
  EXPECT_EQ(engine::FindObjectOfType<DataBaseManager>(), first);
  first->MyLastStage = 9;  // blackboard values live on with the manager

  engine::SceneManager::LoadScene(1);
  h.step();
  EXPECT_EQ(DataBaseManager::instance, first);

  engine::SceneManager::LoadScene("Start");  // builds a second manager, which must go
  h.step(2);
  EXPECT_EQ(DataBaseManager::instance, first);
  EXPECT_EQ(engine::FindObjectsOfType<DataBaseManager>().size(), 1u);
  EXPECT_EQ(first->StageList.size(), 150u) << "the lists are not built twice";
  EXPECT_EQ(first->StageList[0].get(), stage1) << "records keep their addresses";
  EXPECT_EQ(first->MyLastStage, 9);
  EXPECT_EQ(h.log().Count("tables built"), 1u);
}

}  // namespace
