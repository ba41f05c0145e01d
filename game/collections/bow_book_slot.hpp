#pragma once
// BowBookSlot: a card of the bow catalogue. It keeps the bow handed to it (AddBow) beside its name,
// picture and lock covers; no panel of the lobby lays these cards out, so nothing draws or reads
// them.
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/foundation/content_records.hpp"

class DataBaseManager;

class BowBookSlot : public engine::Behaviour {
 public:
  DataBaseManager* theDatabase = nullptr;
  Bow* theBow = &blank_;  // a blank record until a bow is handed over
  engine::Handle<engine::Text> BowName;
  engine::Handle<engine::Image> BowImg;
  engine::Handle<engine::GameObject> UnlockImg, LockImg;

  void AddBow(Bow* bow);

  void Awake() override;

 private:
  Bow blank_;
};
