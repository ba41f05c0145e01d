/*
 * Runs a practice target that takes arrows and never stays down. Contacts on its two colliders
 * arrive at Judge, which drops repeats, works out the damage, shows it as floating text, and takes
 * it from the HP and one from the arrow's budget. When the HP runs out, Judge schedules Mend,
 * which fills it up again. The template function builds the tree that Awake later searches, so the
 * child names and the canvas must match on both sides.
 */
#include "game/scenes/templates/plain_target.hpp"

#include <string>

#include "engine/physics/layers.hpp"
#include "engine/render/generated_sprites.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/foundation/canvas_setting.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/scenes/templates/canvas_bar.hpp"
#include "game/scenes/templates/plain_target_part.hpp"

namespace {
// The target picture at three times its size: a board of radius 1.38 whose centre lies 0.3 above
// the picture's centre, on a post down to the picture's bottom edge, 1.92 below the centre.
constexpr float kModelScale = 3;
constexpr float kHalfHeight = 1.92f;
constexpr float kBoardRise = 0.3f;
constexpr float kBoardRadius = 1.38f;
constexpr float kPostWidth = 0.7f;
// The HP bar floats above the board; at three times the template's size its numbers can be read.
constexpr float kBarAbove = 0.6f;
constexpr float kBarScale = 0.03f;
constexpr float kStandWidth = 0.3f;
constexpr engine::Color kStandColor{0.45f, 0.3f, 0.2f, 1};
constexpr engine::Color kCritColor{1, 0.92f, 0.016f, 1};

// A negative index means the layer was not found; the object then keeps the layer it has.
void SetEnemyLayer(engine::GameObject* go) {
  if (int layer = engine::LayerMask::NameToLayer("Enemy"); layer >= 0) go->layer = layer;
}
}  // namespace

void PlainTarget::Awake() {
  Character::Awake();
  if (auto* setting = gameObject()->GetComponentInChildren<CanvasSetting>(true)) {
    HpBar.Bar_object = setting->HpBarObj;
    HpBar.fillImg = setting->HpbarFill;
    HpBar.EffectBarImg = setting->EffecImgFill;
    if (setting->HpbarFill) setting->HpbarFill->color = UsefulManager::hexToColor(UsefulManager::color_enemy);
    TextTransform = setting->FloatingTf;
  }
  if (engine::Transform* h = transform()->Find("HeadCol")) headCol = h->gameObject()->GetComponent<engine::Collider2D>();
}

// Forgets the arrows of an earlier use and starts at full HP. Both serials need values outside the
// arrows' range, or a first contact could look like a repeat.
void PlainTarget::OnEnable() {
  HeadArrowNumber = kNoHeadSerial;
  BodyArrowNumber = kNoBodySerial;
  Stat.Hp_max = Stat.Hp_cur = kHp;
  Stat.elementType = ElementType::None;
  Initialize();
}

// The assignment does the refill; Heal gets 0, so it is asked for nothing on top.
void PlainTarget::Mend() {
  Stat.Hp_cur = Stat.Hp_max;
  Heal(0);
}

void PlainTarget::Judge(ArrowStat* arrow, bool head, engine::Collider2D* own) {
  // One judgement per arrow: whichever of the two colliders it touches first.
  if (head) {
    HeadArrowNumber = arrow->ArrowNumber;
  } else {
    BodyArrowNumber = arrow->ArrowNumber;
  }
  // Example: arrow 7 meets the board, so head is 7 and body still holds an older serial: judged.
  // When it then meets the post, both are 7 and it is dropped.
  if (HeadArrowNumber == BodyArrowNumber) return;
  // The budget is lowered after each judgement, so an arrow that starts at 1 is judged at 1 and at
  // 0, and ignored at -1.
  if (arrow->count < 0) return;
  if (HpBar.Bar_object) HpBar.Bar_object->SetActive(true);
  // A TriggerShot arrow with budget left flies on; any other is attached to the collider it
  // struck. This reads count before it is lowered below.
  if (!(arrow->count > 0 && arrow->TriggerShot)) arrow->transform()->SetParent(own->transform(), true);

  // A target has no element: every arrow deals its own damage.
  int64_t d = arrow->ArrowDamage;
  if (head) {
    d *= 3;
    // An empty contact list also counts as a first contact.
    const bool first = arrow->colliders.empty() || arrow->colliders.front().get() == own;
    if (!arrow->ElectronicShot && first && bowAndArrow::instance) {
      // Called before the text is built, so the text shows the factor as it stands after this hit.
      bowAndArrow::instance->Killshot_Success();
      FloatText_String("KILLSHOT +" + std::to_string(bowAndArrow::instance->KillshotCountFactor) + "\n" + std::to_string(d),
                       engine::Color::black(), engine::Color::red());
    } else {
      FloatText_String("KILLSHOT\n" + std::to_string(d), engine::Color::black(), engine::Color::red());
    }
  } else if (UsefulManager::Probability(arrow->CriticalPercent)) {
    // CriticalDmg is a percentage on top: 40 damage with 50 gives 40 * 1.5 = 60. The clamp matters
    // because casting a float beyond the int64 range is undefined.
    d = engine::mathf::ClampToInt64(static_cast<float>(d) * (1 + arrow->CriticalDmg * 0.01f));
    FloatText_String("CRITICAL\n" + std::to_string(d), kCritColor, engine::Color::red());
  } else {
    FloatText(d, engine::Color::white());
  }
  GetDamage(d);
  arrow->count -= 1;
  // The target goes on taking arrows while it waits; the IsInvoking check keeps those hits from
  // queueing a second mend.
  if (Stat.Hp_cur <= 0 && !IsInvoking("Mend")) Invoke("Mend", kMendSeconds, [this] { Mend(); });
}

// Heights are stacked from the ground. For a stand of 2: picture bottom 2, board centre 2 + 1.92 +
// 0.3 = 4.22, post top 4.22 - 1.38 = 2.84, bar 4.22 + 1.38 + 0.6 = 6.2.
engine::GameObject* PlainTargetTemplate(float standHeight) {
  using namespace engine;
  GameObject* root = GameObject::Create("PlainTarget");
  const float bottom = standHeight;  // the picture's bottom edge
  const float boardY = bottom + kHalfHeight + kBoardRise;

  if (standHeight > 0) {
    GameObject* stand = GameObject::Create("Stand", root->transform());
    const Sprite* sq = GetBuiltinSprite(BuiltinSprite::Square);
    const Vec2 unit = sq->sizeInUnits();
    stand->transform()->SetLocalPosition({0, standHeight / 2, 0});
    // Dividing by the sprite's own size makes the scale come out in world units.
    stand->transform()->SetLocalScale({kStandWidth / unit.x, standHeight / unit.y, 1});
    auto* sr = stand->AddComponent<SpriteRenderer>(sq);
    sr->color = kStandColor;
    sr->sortingLayerName = "Character";
  }

  GameObject* model = GameObject::Create("Model", root->transform());
  model->transform()->SetLocalPosition({0, bottom + kHalfHeight, 0});
  model->transform()->SetLocalScale({kModelScale, kModelScale, 1});
  auto* pic = model->AddComponent<SpriteRenderer>(Sprites()->Load("Battle", "Target"));
  pic->sortingLayerName = "Character";
  pic->sortingOrder = 1;

  GameObject* headObj = GameObject::Create("HeadCol", root->transform());
  headObj->tag = "Enemy";
  SetEnemyLayer(headObj);
  headObj->transform()->SetLocalPosition({0, boardY, 0});
  auto* headShape = headObj->AddComponent<CircleCollider2D>();
  headShape->SetIsTrigger(true);
  headShape->SetRadius(kBoardRadius);
  headObj->AddComponent<PlainTargetPart>(true);

  GameObject* bodyObj = GameObject::Create("BodyCol", root->transform());
  bodyObj->tag = "Enemy";
  SetEnemyLayer(bodyObj);
  const float postTop = boardY - kBoardRadius;
  // The box reaches from the ground to the board's lower edge, so a hit on the stand counts as a
  // body hit too.
  bodyObj->transform()->SetLocalPosition({0, postTop / 2, 0});
  auto* bodyShape = bodyObj->AddComponent<BoxCollider2D>();
  bodyShape->SetIsTrigger(true);
  bodyShape->SetSize({kPostWidth, postTop});
  bodyObj->AddComponent<PlainTargetPart>(false);

  GameObject* bar = Canvas_Bar();
  bar->transform()->SetParent(root->transform(), false);
  bar->transform()->SetLocalPosition({0, boardY + kBoardRadius + kBarAbove, 0});
  bar->transform()->SetLocalScale({kBarScale, kBarScale, 1});

  // Added last, since Awake looks for the canvas and HeadCol among the children.
  root->AddComponent<PlainTarget>();
  return root;
}
