#pragma once
// The small components that fill fixed texts of the scenes from text ids:
//
//   auto* tr = label->gameObject()->AddComponent<Translator>();
//   tr->textNumber = 16800;            // filled when it starts, and again on enable after a switch
//
// A widget that stays enabled keeps its text until it is enabled again or its scene is reloaded.
#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/enums.hpp"

// One text widget and its text id (a record set in the scene).
struct TextTranslate {
  engine::Handle<engine::Text> aText;
  int32_t aTrNumb = 0;
};

// Fills the text widget of its own object.
class Translator : public engine::Behaviour {
 public:
  int32_t textNumber = 0;
  engine::Handle<engine::Text> thisText;
  GameLanguage PreLanguage = GameLanguage::English;  // the language of the last fill

  void Translate();
  void Awake() override;
  void OnEnable() override;
  void Start() override;
};

// Fills a list of text widgets, in list order.
class GroupTranslator : public engine::Behaviour {
 public:
  std::vector<TextTranslate> ChildText;
  GameLanguage PreLanguage = GameLanguage::English;

  void Translate();
  void OnEnable() override;
  void Start() override;
};

// A shop package card: its title, its cost and the names of its items.
class PackageTranslator : public engine::Behaviour {
 public:
  TextTranslate TitleText;
  std::vector<TextTranslate> ItemNameText;
  TextTranslate CostText;
  GameLanguage PreLanguage = GameLanguage::English;

  void Translate();
  void OnEnable() override;
  void Start() override;  // fills the texts but does not record the language
};

// The current language (English when there is no DataBaseManager).
GameLanguage CurrentLanguage();
// Puts a Translator on the text's object with the id and fills it now.
Translator* Translate(engine::Text* text, int32_t id);
