#pragma once
// The battle's pet and costume parts:
//
//   Player
//     Costume (CostumeTransform_Player)     the archer as a doll of costume pieces
//       Hair, Face, Body0 ... Body8 (SpriteRenderer)
//     Pet (Assistant)                       above and behind the archer
//       Picture (SpriteRenderer)            the pet's picture
//       ShotPosition                        where its arrows start
//
//   PetArrow (tag "AssistantArrow", layer "Arrow"; Rigidbody2D swept without gravity,
//             CircleCollider2D trigger, AssistantArrowStat, PoolingNumber 2)
//     Model (SpriteRenderer)
#include "engine/core/object.hpp"

class ObjectPooler_Game;

engine::GameObject* PetArrowTemplate();

// Dresses the archer as a doll (its single picture is switched off) and gives it the costume
// renderers the battle archer dresses from the worn skins.
void BuildArcherCostume(engine::GameObject* archer);

// The pet beside `archer`, and its arrows in the battle pool.
void BuildPetAssistant(engine::GameObject* archer, ObjectPooler_Game* pool);
