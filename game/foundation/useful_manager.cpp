/*
 * Serves the rest of the game with shared helpers from one persistent object: colour and number
 * formatting, icon lookup, cached translated words, links and the window mode. Awake claims the
 * instance, remembers DataBaseManager and fills blank links from the service settings. The icon
 * getters all go through At, which turns a bad index into a warning and a null picture. The cached
 * words stay unfilled until GetTranslates is called, and they keep the language of that call.
 */
#include "game/foundation/useful_manager.hpp"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/services/application.hpp"
#include "engine/services/services.hpp"
#include "game/foundation/data_base_manager.hpp"

UsefulManager* UsefulManager::instance = nullptr;

UsefulManager::~UsefulManager() {
  if (instance == this) instance = nullptr;
}

void UsefulManager::Awake() {
  if (instance != nullptr && instance != this) {
    // A later copy sets nothing up, as every persistent manager's does: SaveNLoad's copy reads no file
    // (re-reading the file would let a stale file's tutorial state overwrite the live one), and the
    // live manager already holds the frame rate and the pictures.
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  world().targetFrameRate = 60;
  theDB = DataBaseManager::instance;
  if (!theDB) engine::LogWarn("UsefulManager woke before DataBaseManager; grade names and cached words stay empty");
  const engine::ServiceSettings& s = engine::Services::Current().settings();
  // A link already set on the object wins; the settings fill only a blank one.
  if (facebookURL.empty()) facebookURL = s.facebookUrl;
  if (reviewLinkUrl.empty()) reviewLinkUrl = s.reviewUrl;
}

void UsefulManager::OnEnable() {
  // Awake has to claim the instance first; a duplicate leaves the resolution alone.
  if (instance == this) SetScreenSize();
}

void UsefulManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// ---- colours

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One byte from a pair of characters; blanks before or after the digits are allowed (" F" is 15).
std::optional<int> ReadPair(std::string_view s, size_t at) {
  // `at` must not exceed the length, or substr throws. hexToColor ensures this: it checks for six
  // characters first and reads offset 6 only when there are eight.
  std::string_view pair = s.substr(at, 2);
  while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
  while (!pair.empty() && pair.back() == ' ') pair.remove_suffix(1);
  // Two blanks are an error, not zero.
  if (pair.empty()) return std::nullopt;
  int v = 0;
  for (char c : pair) {
    int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    // For "1F" this gives 1, then 1 * 16 + 15 = 31.
    v = v * 16 + d;
  }
  return v;
}

// `what` must not be empty, or the loop would never end. The search goes on from the cut, so a
// match formed by joining the two sides is kept: removing "0x" from "00xx" leaves "0x".
std::string RemoveAll(std::string s, std::string_view what) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
  return s;
}
}  // namespace

engine::Color UsefulManager::hexToColor(std::string_view hex) {
  std::string s = RemoveAll(RemoveAll(std::string(hex), "0x"), "#");
  auto bad = [&] {
    engine::LogWarn("hexToColor: '{}' is not a colour (six or eight hex digits); showing magenta", hex);
    return kBadHexColor;
  };
  // With seven characters, or more than eight, only the first six are read and alpha stays 255.
  // "#FF8000" gives the bytes 255, 128 and 0.
  if (s.size() < 6) return bad();
  auto r = ReadPair(s, 0), g = ReadPair(s, 2), b = ReadPair(s, 4);
  if (!r || !g || !b) return bad();
  int a = 255;
  if (s.size() == 8) {
    auto pa = ReadPair(s, 6);
    if (!pa) return bad();
    a = *pa;
  }
  return {*r / 255.0f, *g / 255.0f, *b / 255.0f, a / 255.0f};
}

uint8_t UsefulManager::ToByte(float f) {
  // NaN is replaced first, because converting it to an integer is undefined behaviour; the clamp
  // then keeps the product within 0 to 255.
  f = engine::mathf::Clamp01(std::isnan(f) ? 0.0f : f);
  // The cast truncates: 0.5 gives 127.5 and so 127.
  return static_cast<uint8_t>(f * 255);
}

std::string UsefulManager::ToRGBHex(engine::Color c) {
  return fmt::format("#{:02X}{:02X}{:02X}", ToByte(c.r), ToByte(c.g), ToByte(c.b));
}

engine::Color UsefulManager::ElementColor_Monster(ElementType type) {
  switch (type) {
    case ElementType::Fire: return hexToColor(color_monster_fire);
    case ElementType::Wood: return hexToColor(color_monster_wood);
    case ElementType::Earth: return hexToColor(color_monster_earth);
    case ElementType::Thunder: return hexToColor(color_monster_thunder);
    case ElementType::Ice: return hexToColor(color_monster_ice);
    case ElementType::Wind: return hexToColor(color_monster_wind);
    default: return {0.5f, 0.5f, 0.5f, 1};
  }
}

// ---- numbers

bool UsefulManager::Probability(float percent) { return static_cast<float>(engine::Random::Range(1, 100)) <= percent; }

std::string UsefulManager::GTCT(double value) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) {
    engine::LogWarn("GTCT: {} is not a number to show; showing 0", value);
    return "0";
  }
  double whole = std::round(value);  // halves away from zero
  // A small negative such as -0.4 rounds to minus zero; stopping here avoids showing "-0".
  if (whole == 0) return "0";
  // The sign is kept out of `digits` because the grouping counts characters: "-123" would
  // otherwise become "-,123".
  std::string digits = fmt::format("{:.0f}", std::fabs(whole));
  std::string out = whole < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567.5 rounds to 1234568,
    // seven digits, with commas before positions 1 and 4, which gives "1,234,568".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// ---- icons and names

const engine::Sprite* UsefulManager::At(const std::vector<const engine::Sprite*>& icons, size_t i, const char* what) {
  // Only the range is checked; a slot within it may itself hold null, which is returned without a
  // warning.
  if (i < icons.size()) return icons[i];
  engine::LogWarn("UsefulManager: {} has no icon {} (it holds {})", what, i, icons.size());
  return nullptr;
}

// The numbers fix the order of rewarImgs. Reordering the pictures shows wrong icons without a
// warning, since each index is still in range. Arrow_basic has its own picture and bypasses the
// list.
const engine::Sprite* UsefulManager::RewardImgSprite(RewardType type) const {
  size_t i = 6;  // None, the boxes 23 to 27 and the numbered arrows share the legend bow's icon
  switch (type) {
    case RewardType::NormalBow: i = 2; break;
    case RewardType::RareBow: i = 3; break;
    case RewardType::UniqueBow: i = 4; break;
    case RewardType::EpicBow: i = 5; break;
    case RewardType::LegendBow: i = 6; break;
    case RewardType::MythicBow: i = 7; break;
    case RewardType::Coin: i = 8; break;
    case RewardType::Dia: i = 9; break;
    case RewardType::Soul: i = 10; break;
    case RewardType::CombiStone: i = 11; break;
    case RewardType::WraithBox: i = 0; break;
    case RewardType::GoldBox: i = 1; break;
    case RewardType::Arrow_basic: return Rw_ArrowImg;
    default: break;
  }
  return At(rewarImgs, i, "rewarImgs");
}

const engine::Sprite* UsefulManager::CoinImageSprite(purchasing_type type) const {
  // The switch has no default, so a value outside these cases reaches the warning below. Diamonds
  // and combination stones share icon 2.
  switch (type) {
    case purchasing_type::useGold: return At(coinImgs, 1, "coinImgs");
    case purchasing_type::useDia: return At(coinImgs, 2, "coinImgs");
    case purchasing_type::useAds: return At(coinImgs, 4, "coinImgs");
    case purchasing_type::useSoul: return At(coinImgs, 3, "coinImgs");
    case purchasing_type::useCombinationStone: return At(coinImgs, 2, "coinImgs");
  }
  engine::LogWarn("CoinImageSprite: price type {} has no icon", EnumValue(type));
  return nullptr;
}

const engine::Sprite* UsefulManager::ElementTypeImg(ElementType type) const {
  int v = EnumValue(type);
  // A value outside 0 to 5 takes icon 0.
  return At(ElementTypeImgs, v >= 0 && v <= 5 ? static_cast<size_t>(v) : 0, "ElementTypeImgs");
}

std::string UsefulManager::GradeTranslateText(BowGrade grade) const {
  int g = EnumValue(grade);
  // Grade texts are consecutive: grade 3 reads text 10093, and a grade outside 0 to 6 reads 10090,
  // the same as grade 0.
  int id = 10090 + (g >= 0 && g <= 6 ? g : 0);
  // If Awake ran before DataBaseManager existed, theDB is null and the live instance is used
  // instead.
  DataBaseManager* db = theDB ? theDB : DataBaseManager::instance;
  if (!db) {
    engine::LogWarn("GradeTranslateText: no DataBaseManager for text {}", id);
    return {};
  }
  return db->TranslateFunc(id);
}

// The words are stored as copies, so a language switch needs another call to refresh them.
void UsefulManager::GetTranslates() {
  DataBaseManager* db = theDB ? theDB : DataBaseManager::instance;
  if (!db) {
    engine::LogWarn("GetTranslates: no DataBaseManager; the cached words stay as they are");
    return;
  }
  // Pairs a string member with its text id, so that one loop can fill them all; a new cached word
  // needs only its field and a row in the table.
  struct Word {
    std::string UsefulManager::*field;
    int id;
  };
  static constexpr Word kWords[] = {
      {&UsefulManager::rw_WraithBox, 10165},
      {&UsefulManager::rw_RoyalBox, 10166},
      {&UsefulManager::rw_Arrow, 10167},
      {&UsefulManager::rw_Bow, 10168},
      {&UsefulManager::rw_Normal, 10090},
      {&UsefulManager::rw_Rare, 10091},
      {&UsefulManager::rw_Unique, 10092},
      {&UsefulManager::rw_Epic, 10093},
      {&UsefulManager::rw_Legend, 10094},
      {&UsefulManager::rw_Mythic, 10095},
      {&UsefulManager::rw_Gold, 10043},
      {&UsefulManager::rw_Dia, 10044},
      {&UsefulManager::rw_Soul, 10045},
      {&UsefulManager::rw_Fstone, 10046},
      {&UsefulManager::display_pp, 10144},
      {&UsefulManager::display_purchased, 10137},
      {&UsefulManager::display_battleMonsterType, 10060},
      {&UsefulManager::display_fire, 10061},
      {&UsefulManager::display_wood, 10062},
      {&UsefulManager::display_earth, 10063},
      {&UsefulManager::display_elect, 10064},
      {&UsefulManager::display_ice, 10065},
      {&UsefulManager::display_wind, 10066},
      {&UsefulManager::display_NotEnoughGold, 10121},
      {&UsefulManager::display_NotEnoughDia, 10116},
      {&UsefulManager::display_NotEnoughSoul, 10120},
      {&UsefulManager::display_seconds, 10193},
      {&UsefulManager::display_attack, 10037},
      {&UsefulManager::display_receive, 10146},
  };
  for (const Word& w : kWords) this->*w.field = db->TranslateFunc(w.id);
}

// ---- pages, depth, window

std::string UsefulManager::switchUrl(std::string_view key) const {
  const engine::ServiceSettings& s = engine::Services::Current().settings();
  if (key == "facebook") return facebookURL;
  if (key == "youtube") return s.youtubeUrl;
  if (key == "insta") return s.instagramUrl;
  if (key == "review") return s.storePageUrl;
  // An unknown key ends here too. The key "review" does not: it gives the store page.
  return reviewLinkUrl;
}

void UsefulManager::LinkUrl(std::string_view key) {
  if (key == "facebook") engine::LogDebug("facebook");
  std::string url = switchUrl(key);
  // The warning names the key rather than the address.
  if (!engine::Application::OpenURL(url)) engine::LogWarn("LinkUrl: the link '{}' did not open", key);
}

void UsefulManager::ZposByYpos(engine::GameObject* go) {
  if (!go) return;
  engine::Vec3 p = go->transform()->position();
  // Depth follows height: y = 2 gives z = 10, whatever z was before. It is computed once, so an
  // object that moves up or down needs another call.
  go->transform()->SetPosition({p.x, p.y, p.y * 5});
}

void UsefulManager::SetScreenSize() {
  // The window keeps its size and only the mode is chosen. Exactly "1" or "true" means full
  // screen; any other text, such as "True", means windowed.
  std::string full = engine::Services::Current().settings().Game("fullscreen", "0");
  engine::Screen::SetResolution(engine::Screen::windowWidth(), engine::Screen::windowHeight(),
                                full == "1" || full == "true");
}

// This is the index of the last touch, not an id from the device: three touches give 2, and none
// gives -1, which a caller must rule out before indexing.
int UsefulManager::CurrentShoot_TouchId() const { return engine::Input::touchCount() - 1; }
