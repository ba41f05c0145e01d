#pragma once
// A headless battlefield for the bow's tests: a world with the tables, five equipped arrows
// (levels 1 to 5), the battle camera at (100, 0, -90), the battlefield built and the battle under
// way. Shots can be fired through the bow's own calls or through pointer events on the aim panel.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/camera_management.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/scenes/battlefield.hpp"

namespace field_test {

using engine::Vec2;
using engine::Vec3;

// Writes down the arrow's position before every physics step while it flies: sample k is where it
// stands after k steps of flight (the last one where it stopped).
class FlightProbe : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> arrow;
  std::vector<Vec2> samples;
  void FixedUpdate() override {
    if (!arrow || !arrow->activeInHierarchy() || done_) return;
    samples.push_back(arrow->transform()->position());
    if (auto* s = arrow->GetComponent<ArrowStat>(); s && s->stopped()) done_ = true;
  }

 private:
  bool done_ = false;
};

struct FieldOptions {
  bool build = true;
  engine::testkit::HarnessOptions harness;
};

class Field {
 public:
  explicit Field(FieldOptions o = {}) : h(o.harness) {
    db = engine::GameObject::Create("DataBaseManager")->AddComponent<DataBaseManager>();
    db->Tutorial_State = 4;
    for (size_t i = 0; i < 5 && i < db->ArrowList.size(); ++i) db->ArrowData[i] = db->ArrowList[i].get();
    if (!db->BowList.empty()) db->BowData = db->BowList.front().get();
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({kFieldOrigin.x, kFieldOrigin.y, -90});
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 10;
    cameraMgr = cam->AddComponent<CameraManagement>();
    root = engine::GameObject::Create("GameWindow");
    if (o.build) Build();
  }

  void Build() {
    b = BuildBattlefield(root->transform());
    bow = b.bow;
    h.step(2);  // the pool fills at its start, the bow nocks on its next frame
    b.battle->state = BattleState::Battle;
    FillGauge();
  }

  // Three shots ready (a battle starts with the gauge nearly empty).
  void FillGauge() {
    bow->Arrow_cur = bow->Arrow_max;
    bow->arrowCount = 3;
  }

  // The battle root off and on again: a new battle.
  void Restart() {
    root->SetActive(false);
    root->SetActive(true);
    b.battle->state = BattleState::Battle;
  }

  // A drag of `v` (aim-frame units) released in the same frame: in pull mode the arrow flies along v.
  void Shoot(Vec2 v) {
    bow->WhenMouseDown({0, 0});
    bow->WhenMouse(-v);
    bow->WhenMouse(-v);
    bow->WhenMouseUp();
  }

  // The arrows of the pool that are in flight or stopped (active), in pool order.
  std::vector<engine::GameObject*> LiveArrows() const {
    std::vector<engine::GameObject*> out;
    for (const auto& hnd : b.pool->pooledObjects)
      if (engine::GameObject* go = hnd.get(); go && go->activeInHierarchy() && go->GetComponent<ArrowStat>())
        out.push_back(go);
    return out;
  }

  engine::testkit::Harness h;
  DataBaseManager* db = nullptr;
  engine::Camera* camera = nullptr;
  CameraManagement* cameraMgr = nullptr;
  engine::GameObject* root = nullptr;
  Battlefield b;
  bowAndArrow* bow = nullptr;
};

}  // namespace field_test
