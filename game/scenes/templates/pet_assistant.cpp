#include "game/scenes/templates/pet_assistant.hpp"

#include <string>

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/battle/archer/assistant.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/pooling_number.hpp"
#include "game/scenes/templates/arrow.hpp"
#include "game/scenes/templates/costume_doll.hpp"

using namespace engine;

namespace {
// The pet hovers behind the archer at waist height, below the HP bar and clear of the bow, so its
// level shots fly at the height of the enemies' bodies.
constexpr Vec3 kPetPlace{-1.5f, 2.0f, -0.05f};
constexpr float kPetSize = 1.6f;  // units
// Its arrows leave from just ahead of it.
constexpr Vec3 kMuzzle{0.9f, -0.35f, 0};
// 2 s of life at one arrow each 0.2 s: about ten out at once.
constexpr int kPooledPetArrows = 12;
constexpr float kPetArrowRadius = 0.5f;  // arrow-local (0.2 world units at the pet's scale)
// The doll's height in the archer's units: the archer's picture was about this tall.
constexpr float kDollScale = 1.05f;

SpriteRenderer* Sized(GameObject* go, const Sprite* s, float w, float h, int order) {
  auto* sr = go->AddComponent<SpriteRenderer>(s);
  sr->sortingLayerName = "Character";
  sr->sortingOrder = order;
  if (s) {
    const Vec2 size = s->sizeInUnits();
    if (size.x > 0 && size.y > 0) go->transform()->SetLocalScale({w / size.x, h / size.y, 1});
  }
  return sr;
}
}  // namespace

GameObject* PetArrowTemplate() {
  GameObject* root = GameObject::Create("PetArrow");
  root->tag = "AssistantArrow";
  if (int layer = LayerMask::NameToLayer("Arrow"); layer >= 0) root->layer = layer;
  root->AddComponent<PoolingNumber>(Assistant::kPetArrowPoolKey);
  auto* rb = root->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetCollisionDetection(CollisionDetectionMode2D::Continuous);
  rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
  auto* col = root->AddComponent<CircleCollider2D>();
  col->SetIsTrigger(true);
  col->SetRadius(kPetArrowRadius);
  auto* stat = root->AddComponent<AssistantArrowStat>();
  stat->MyCol = col;
  ArrowModel(root->transform());
  return root;
}

void BuildArcherCostume(GameObject* archer) {
  if (!archer) return;
  Transform* body = archer->transform()->Find("Body");
  if (body)
    if (auto* picture = body->gameObject()->GetComponent<SpriteRenderer>()) picture->SetEnabled(false);
  GameObject* doll = GameObject::Create("Costume", archer->transform());
  doll->transform()->SetLocalScale({kDollScale, kDollScale, 1});
  auto* costume = doll->AddComponent<CostumeTransform_Player>();
  for (int piece = 0; piece < costume_doll::kPieces; ++piece) {
    const costume_doll::Place& p = costume_doll::kPlaces[static_cast<size_t>(piece)];
    const std::string name = piece == 0 ? "Hair" : piece == 1 ? "Face" : "Body" + std::to_string(piece - 2);
    GameObject* go = GameObject::Create(name, doll->transform());
    go->transform()->SetLocalPosition({p.x, p.y, 0});
    const Sprite* s = Sprites()->Load("SkinImage", "costume_" + std::to_string(costume_doll::kDefaultSkin) + "_" +
                                                       std::to_string(piece));
    SpriteRenderer* sr = Sized(go, s, p.size, p.size, p.order);
    if (piece == 0) costume->Hair = sr;
    else if (piece == 1) costume->Face = sr;
    else costume->Body.emplace_back(sr);
  }
}

void BuildPetAssistant(GameObject* archer, ObjectPooler_Game* pool) {
  if (!archer) return;
  if (pool) pool->AddItem({Assistant::kPetArrowPoolKey, PetArrowTemplate, kPooledPetArrows, true});
  GameObject* pet = GameObject::Create("Pet", archer->transform());
  pet->transform()->SetLocalPosition(kPetPlace);
  GameObject* picture = GameObject::Create("Picture", pet->transform());
  const Sprite* s = Sprites()->Load("PetImage", "pet_0");
  SpriteRenderer* sr = Sized(picture, s, kPetSize, kPetSize, 12);
  sr->sprite = nullptr;  // the equipped pet's picture comes at each battle start
  GameObject* muzzle = GameObject::Create("ShotPosition", pet->transform());
  muzzle->transform()->SetLocalPosition(kMuzzle);
  auto* assistant = pet->AddComponent<Assistant>();
  assistant->PetSkin = sr;
  assistant->ShotPosition = muzzle;
}
