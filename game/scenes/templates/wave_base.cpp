/*
 * Builds three object trees in code: the enemy crystal with its trigger box, picture and HP bar,
 * the shot it throws, and the card that shows a drop. Each function returns the root and leaves
 * placing it to the caller. EnemyCenter reaches its parts through the pointers set here, while the
 * shot and the card carry a key in their PoolingNumber. Heights are local to a root standing on
 * the ground, so y 0 is the crystal's foot.
 */
#include "game/scenes/templates/wave_base.hpp"

#include "engine/anim/animator.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/layers.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/foundation/canvas_setting.hpp"
#include "game/foundation/pooling_number.hpp"
#include "game/foundation/useful_manager.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/scenes/templates/auto_hide.hpp"
#include "game/scenes/templates/canvas_bar.hpp"
#include "game/scenes/templates/enemy_effects.hpp"

namespace {
// A crystal 5 units high and 3 wide standing on the ground: a large mark at the right of the view.
constexpr float kModelScale = 4;
// Half of kBoxHeight (5 / 2), which puts the model's origin at the middle of the trigger box;
// change the two together.
constexpr float kModelY = 2.5f;
constexpr float kBoxWidth = 3, kBoxHeight = 5;
// The bar sits 0.8 above the box's top at 5. Its scale turns canvas units into world units: 100 of
// them span 4.5.
constexpr float kBarY = 5.8f, kBarScale = 0.045f;
// The reward card: a plate about two units wide with the drop's picture on it, shown for a moment.
constexpr float kCardScale = 2, kCardPictureScale = 0.7f;
constexpr float kCardSeconds = 1.2f;
}  // namespace

engine::GameObject* WaveBaseTemplate() {
  using namespace engine;
  GameObject* root = GameObject::Create("EnemyCenter");
  root->tag = "Enemy";
  // A negative index means the project has no such layer; the root then keeps the layer it was
  // created with.
  if (int layer = LayerMask::NameToLayer("Enemy"); layer >= 0) root->layer = layer;
  auto* box = root->AddComponent<BoxCollider2D>();
  box->SetIsTrigger(true);
  // Lifted by half its height, the box spans y 0 to 5 and x -1.5 to 1.5 around the root.
  box->SetOffset({0, kBoxHeight / 2});
  box->SetSize({kBoxWidth, kBoxHeight});
  // Starts off so that no arrow can hit the base before the battle; EnemyCenter gets the box as
  // CenterCol.
  box->SetEnabled(false);

  GameObject* model = GameObject::Create("Model", root->transform());
  model->transform()->SetLocalPosition({0, kModelY, 0});
  model->transform()->SetLocalScale({kModelScale, kModelScale, 1});
  auto* sr = model->AddComponent<SpriteRenderer>(Sprites()->Load("Battle", "WaveBase"));
  sr->sortingLayerName = "Character";
  model->AddComponent<Animator>("WaveBase");

  GameObject* bar = Canvas_Bar();
  bar->transform()->SetParent(root->transform(), false);
  bar->transform()->SetLocalPosition({0, kBarY, 0});
  bar->transform()->SetLocalScale({kBarScale, kBarScale, 1});

  auto* base = root->AddComponent<EnemyCenter>();
  base->CenterCol = box;
  base->AniObj = model;
  // Without a CanvasSetting under the bar, the base is still returned, with its HpBar and
  // TextTransform left as they were.
  if (auto* setting = bar->GetComponentInChildren<CanvasSetting>(true)) {
    base->HpBar.Bar_object = setting->HpBarObj;
    base->HpBar.fillImg = setting->HpbarFill;
    base->HpBar.EffectBarImg = setting->EffecImgFill;
    if (setting->HpbarFill) setting->HpbarFill->color = UsefulManager::hexToColor(UsefulManager::color_enemy);
    base->TextTransform = setting->FloatingTf;
  }
  return root;
}

engine::GameObject* BaseShotTemplate() {
  engine::GameObject* shot = EnemyShotTemplate();
  shot->name = "BaseShot";
  // Replaces the number that came with the enemy shot, so the pool does not mix the two kinds.
  if (auto* n = shot->GetComponent<PoolingNumber>()) n->number = EnemyCenter::kShotKey;
  // A drop falls on its own; the lob sets its own lighter body when it is thrown.
  if (auto* rb = shot->GetComponent<engine::Rigidbody2D>()) rb->SetGravityScale(1);
  return shot;
}

engine::GameObject* BaseRewardCardTemplate() {
  using namespace engine;
  GameObject* root = GameObject::Create("BaseRewardCard");
  root->AddComponent<PoolingNumber>(EnemyCenter::kRewardCardKey);
  GameObject* card = GameObject::Create("Card", root->transform());
  card->transform()->SetLocalScale({kCardScale, kCardScale, 1});
  card->AddComponent<SpriteRenderer>(Sprites()->Load("UI", "Panel"))->sortingLayerName = "Effect";
  GameObject* picture = GameObject::Create("Picture", card->transform());
  // Scales multiply down the tree: the picture ends at 2 * 0.7 = 1.4 of its own size.
  picture->transform()->SetLocalScale({kCardPictureScale, kCardPictureScale, 1});
  // Has no sprite yet, since the drop differs from card to card.
  auto* sr = picture->AddComponent<SpriteRenderer>();
  sr->sortingLayerName = "Effect";
  sr->sortingOrder = 1;
  // Sits on the root, so plate and picture go together.
  root->AddComponent<AutoHide>(kCardSeconds);
  return root;
}
