#pragma once
// The archer's arrow (battle pool key 1) and the picture of an arrow as the bow holds it.
//
//   Arrow (tag "Arrow", layer "Arrow"; Rigidbody2D swept, CircleCollider2D trigger, ArrowStat,
//          PoolingNumber 1)                      its origin is the arrow's tip
//     Explosiontf                                where hit effects appear: the tip
//     Model (SpriteRenderer)                     the arrow sprite, drawn at 45 degrees behind the tip
#include "engine/core/object.hpp"
#include "engine/render/sprite_renderer.hpp"

// Why these: the arrow sprite is 1.28 units square at its own size, its shaft about 1.27 units
// along the diagonal; 2.5 times that under the bow's nock scale of 0.5 makes an arrow about
// 1.6 units long, a third of the archer's height.
inline constexpr float kArrowModelScale = 2.5f;
// The tip lies 0.35 of the sprite's diagonal from its centre, along 45 degrees.
inline constexpr float kArrowTipOffset = 0.448f;  // per axis, sprite units
// The tip collider: small enough that a grazed head is a miss, large enough to read as the head.
inline constexpr float kArrowTipRadius = 0.4f;    // arrow-local units (0.2 world units when nocked)

// An arrow picture under `parent`, placed so that `parent`'s origin is its tip (pointing along
// parent's +45 degrees). Returns its renderer.
engine::SpriteRenderer* ArrowModel(engine::Transform* parent);

engine::GameObject* ArrowTemplate();
