// The board arrow template and its lobby pool entry.
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/pooling_number.hpp"
#include "game/scenes/arrow_board.hpp"

using namespace engine;

// Builds a board arrow that is a UI picture and a physics object at once: the Image draws it in a
// square of kArrowImageSize, while the body and trigger circle on the same object report contact
// with other arrows. The image has no sprite at this point.
GameObject* BoardArrowTemplate() {
  GameObject* go = GameObject::Create("BoardArrow");
  go->tag = ArrowInfo::kTag;
  RectTransform::Of(go)->SetSizeDelta({arrow_board_layout::kArrowImageSize, arrow_board_layout::kArrowImageSize});
  auto* image = go->AddComponent<Image>();
  image->preserveAspect = true;
  // Sensors that never fall or push: a merge is a trigger contact, nothing else.
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetFreezeRotation(true);
  auto* sensor = go->AddComponent<CircleCollider2D>();
  sensor->SetRadius(arrow_board_layout::kArrowSensorRadius);
  sensor->SetIsTrigger(true);
  // Has to be the same key that BoardArrowPoolItem registers the template under.
  go->AddComponent<PoolingNumber>(ArrowManager::kPoolKey_Arrow);
  go->AddComponent<ArrowInfo>();
  return go;
}

// Hands over the template function itself, not an object built by it, so calling this creates no
// arrow.
ObjectPoolItem BoardArrowPoolItem() {
  ObjectPoolItem item;
  item.key = ArrowManager::kPoolKey_Arrow;
  item.pooledObject = BoardArrowTemplate;
  item.pooledAmount = arrow_board_layout::kArrowPoolAmount;
  item.willGrow = true;
  return item;
}
