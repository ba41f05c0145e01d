/*
 * Fills text widgets with the words that DataBaseManager gives for their ids. The three components
 * hand their records to one shared Fill and compare the current language with PreLanguage on
 * enable, so a widget is looked up again there only after a switch.
 */
#include "game/foundation/translator.hpp"

#include "game/foundation/data_base_manager.hpp"

namespace {
void Fill(const TextTranslate& t) {
  // Without a widget or a manager the old text stays.
  if (!t.aText || !DataBaseManager::instance) return;
  t.aText->text = DataBaseManager::instance->TranslateFunc(t.aTrNumb);
}
}  // namespace

GameLanguage CurrentLanguage() {
  return DataBaseManager::instance ? DataBaseManager::instance->MyLangauage : GameLanguage::English;
}

Translator* Translate(engine::Text* text, int32_t id) {
  if (!text) return nullptr;
  auto* tr = text->gameObject()->AddComponent<Translator>();
  // Translate reads both the id and the widget, so they are set first.
  tr->textNumber = id;
  tr->thisText = text;
  tr->Translate();
  tr->PreLanguage = CurrentLanguage();
  return tr;
}

// ---- Translator

void Translator::Awake() {
  // A widget assigned beforehand wins over the one on the object.
  if (!thisText) thisText = gameObject()->GetComponent<engine::Text>();
}

void Translator::OnEnable() {
  if (CurrentLanguage() == PreLanguage) return;
  Translate();
  PreLanguage = CurrentLanguage();
}

void Translator::Start() {
  Translate();
  PreLanguage = CurrentLanguage();
}

void Translator::Translate() { Fill({thisText, textNumber}); }

// ---- GroupTranslator

void GroupTranslator::OnEnable() {
  if (CurrentLanguage() == PreLanguage) return;
  Translate();
  PreLanguage = CurrentLanguage();
}

void GroupTranslator::Start() {
  Translate();
  PreLanguage = CurrentLanguage();
}

void GroupTranslator::Translate() {
  for (const TextTranslate& t : ChildText) Fill(t);
}

// ---- PackageTranslator

void PackageTranslator::OnEnable() {
  if (CurrentLanguage() == PreLanguage) return;
  Translate();
  PreLanguage = CurrentLanguage();
}

// After a start in Korean, PreLanguage may still be English, and the next enable then fills the
// card once more.
void PackageTranslator::Start() { Translate(); }

void PackageTranslator::Translate() {
  Fill(TitleText);
  Fill(CostText);
  for (const TextTranslate& t : ItemNameText) Fill(t);
}
