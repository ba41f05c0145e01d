#include "game/lobby/coco_manager.hpp"

#include <charconv>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/services/secret_hash.hpp"
#include "engine/services/services.hpp"
#include "game/collections/bow_inventory.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/useful_canvas.hpp"
#include "game/foundation/useful_manager.hpp"

namespace {

std::vector<int32_t>* Marks() {
  if (!SaveNLoad::instance) return nullptr;
  auto& marks = SaveNLoad::instance->myData.EventRewardAccept;
  // The record is fitted to the event table at load; a shorter one (an old table) still takes marks.
  if (marks.size() < 4) {
    engine::LogWarn("The save record's EventRewardAccept has {} elements; it is padded to 4 for the coupons", marks.size());
    marks.resize(4, 0);
  }
  return &marks;
}

}  // namespace

int CocoManager::MatchCode(const std::string& text) {
  if (text.empty()) return 0;
  const engine::ServiceSettings& s = engine::Services::Current().settings();
  const std::string salt = s.Game("coupon_salt");
  const std::string iterText = s.Game("coupon_iterations");
  int iterations = kDefaultIterations;
  if (!iterText.empty()) {
    auto [end, ec] = std::from_chars(iterText.data(), iterText.data() + iterText.size(), iterations);
    if (ec != std::errc() || end != iterText.data() + iterText.size() || iterations < 1 || iterations > kMaxIterations) {
      engine::LogError("The setting game.coupon_iterations ('{}') is not a number from 1 to {}; no coupon matches",
                       iterText, kMaxIterations);
      return 0;
    }
  }
  const std::string hash = engine::SaltedHashHex(text, salt, iterations);
  if (hash.empty()) {
    engine::LogError("The setting game.coupon_salt is missing or not hex; no coupon matches");
    return 0;
  }
  int found = 0;
  for (int code = 1; code <= 4; ++code)
    if (engine::SameHex(hash, s.Game("coupon_" + std::to_string(code))) && found == 0) found = code;
  return found;
}

void CocoManager::Notice(int32_t textId, bool clearInput) {
  std::string text = DataBaseManager::instance ? DataBaseManager::instance->TranslateFunc(textId) : std::to_string(textId);
  if (AlarmManager::instance) AlarmManager::instance->PopupSimpleAlarm(text);
  if (clearInput)
    if (engine::InputField* field = coponinputText.get()) field->SetText("");
}

void CocoManager::ReloadMain() {
  UsefulCanvas* canvas = UsefulCanvas::instance;
  if (canvas && !canvas->BeginTransition()) return;
  if (canvas) canvas->nextSceneName = UsefulManager::sceneName_main;
  if (!engine::SceneManager::LoadScene(UsefulManager::sceneName_loadingScene) && canvas) canvas->EndTransition();
}

void CocoManager::cocosubmit() {
  engine::InputField* field = coponinputText.get();
  const std::string text = field ? field->text() : std::string();
  const int code = MatchCode(text);
  std::vector<int32_t>* marks = code ? Marks() : nullptr;
  if (code == 0 || !marks) {
    Notice(kTextUnknown, false);
    return;
  }
  switch (code) {
    case 1:
      if ((*marks)[1] != 0) return Notice(kTextUsed, true);
      Notice(kTextAccepted, true);
      if (CoinManager::instance) CoinManager::instance->ChargeDia(kCode1Dia);
      (*marks)[1] = 1;
      return;
    case 2: {
      if ((*marks)[1] != 0) return Notice(kTextUsed, true);
      Notice(kTextAccepted, true);
      // "LOADED" or "no savefile" takes the accepted notice's place in the pop-up.
      bool loaded = false;
      {
        AlarmManager::Replacing inPlace;
        loaded = SaveNLoad::instance->CallLoad5m();
      }
      // Nothing restored, nothing spent: with no 5-minute backup, one that cannot be read or one written
      // during the battle tutorial ("no savefile" says so), or a restore stopped because a record that
      // holds more could not be kept aside (text 16011 says so), the coupon is not spent and "Main" is
      // not loaded again, so the player keeps the code for when a restore can happen and the lobby does
      // not rebuild itself for a restore that never did.
      if (!loaded) return;
      std::vector<int32_t>* restored = Marks();  // the now current record's
      if (restored) (*restored)[1] += 1;
      ReloadMain();
      return;
    }
    case 3:
      if ((*marks)[2] != 0) return Notice(kTextUsed, true);
      Notice(kTextAccepted, true);
      if (CoinManager::instance) CoinManager::instance->ChargeDia(kCode3Dia);
      (*marks)[2] += 1;
      ReloadMain();
      return;
    case 4:
      if ((*marks)[3] != 0) return Notice(kTextUsed, true);
      (*marks)[3] = 1;
      Notice(kTextAccepted, true);
      if (BowInventory::instance)
        BowInventory::instance->Bow_EpicBox(kCode4EpicBoxes);
      else
        engine::LogError("Coupon 4 was redeemed with no bow collection in the scene; its boxes are not drawn");
      return;
    default: return;
  }
}
