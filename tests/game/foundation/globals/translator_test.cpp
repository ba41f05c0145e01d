// Fixed texts of the scenes filled from text ids: when they start, and again when they are shown
// after the language changed; never while they stay shown.
#include <gtest/gtest.h>

#include "engine/testing/harness.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/translator.hpp"

using namespace engine;

namespace {

class TranslatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.GameLanguageList.push_back(std::make_unique<Language_Game>(1, "하나", "one"));
    db.GameLanguageList.push_back(std::make_unique<Language_Game>(2, "둘", "two"));
    db.GameLanguageList.push_back(std::make_unique<Language_Game>(3, "셋", "three"));
    DataBaseManager::instance = &db;
  }
  Text* Widget(const char* name) {
    GameObject* go = GameObject::Create(name);
    return go->AddComponent<Text>();
  }
  testkit::Harness h;
  DataBaseManager db;  // a loose manager with a small table, made the instance
};

TEST_F(TranslatorTest, FillsWhenItStartsAndAgainOnlyWhenShownAfterASwitch) {
  Text* t = Widget("Label");
  auto* tr = t->gameObject()->AddComponent<Translator>();
  tr->textNumber = 2;
  tr->PreLanguage = GameLanguage::English;  // its scene value already equals the language
  EXPECT_EQ(t->text, "") << "enabled with the same language: nothing yet";
  h.step();
  EXPECT_EQ(t->text, "two") << "it fills when it starts";

  db.MyLangauage = GameLanguage::Korean;
  h.step(3);
  EXPECT_EQ(t->text, "two") << "a text that stays shown keeps its words";
  t->gameObject()->SetActive(false);
  t->gameObject()->SetActive(true);
  EXPECT_EQ(t->text, "둘") << "shown again after the switch, without a scene load";
  EXPECT_EQ(tr->PreLanguage, GameLanguage::Korean);
  t->text = "changed";
  t->gameObject()->SetActive(false);
  t->gameObject()->SetActive(true);
  EXPECT_EQ(t->text, "changed") << "no switch since the last fill: no fill";
}

TEST_F(TranslatorTest, GroupFillsEveryChildInOrderAndPackageDoesNotRecordTheLanguageAtStart) {
  Text* a = Widget("A");
  Text* b = Widget("B");
  GameObject* group = GameObject::Create("Group");
  auto* g = group->AddComponent<GroupTranslator>();
  g->ChildText = {{a, 1}, {b, 3}};
  Text* title = Widget("Title");
  Text* cost = Widget("Cost");
  Text* item = Widget("Item");
  GameObject* card = GameObject::Create("Card");
  auto* p = card->AddComponent<PackageTranslator>();
  p->TitleText = {title, 1};
  p->CostText = {cost, 2};
  p->ItemNameText = {{item, 3}};
  p->PreLanguage = GameLanguage::Korean;  // its scene value
  h.step();
  EXPECT_EQ(a->text, "one");
  EXPECT_EQ(b->text, "three");
  EXPECT_EQ(title->text, "one");
  EXPECT_EQ(cost->text, "two");
  EXPECT_EQ(item->text, "three");
  EXPECT_EQ(p->PreLanguage, GameLanguage::Korean) << "its start fills but keeps the scene value";

  // Back in English and shown again: the package still thinks it was filled in Korean, so it
  // fills again; the group was filled in English and does not.
  a->text = title->text = "stale";
  card->SetActive(false);
  card->SetActive(true);
  group->SetActive(false);
  group->SetActive(true);
  EXPECT_EQ(title->text, "one");
  EXPECT_EQ(a->text, "stale");
}

TEST_F(TranslatorTest, AMissingIdShowsItselfNotTheLastTextFound) {
  Text* t = Widget("Label");
  Translate(t, 2);
  EXPECT_EQ(t->text, "two");
  Translate(Widget("Other"), 42);
  EXPECT_EQ(GameObject::Find("Other")->GetComponent<Text>()->text, "[42]");
}

}  // namespace
