// MapOnOff_Avatar takes its object to one place while its panel is open and to another when shut.
#include <gtest/gtest.h>

#include "engine/testing/harness.hpp"
#include "game/lobby/map_on_off_avatar.hpp"

namespace {

using engine::GameObject;

TEST(MapOnOffAvatar, ItsObjectFollowsThePanelOpenAndShut) {
  engine::testkit::Harness h;
  // The two markers differ from each other in both x and y, so an avatar that followed one axis
  // only, or kept its place, would fail a check.
  GameObject* on = GameObject::Create("On");
  on->transform()->SetPosition({-200, 40, 0});
  GameObject* off = GameObject::Create("Off");
  off->transform()->SetPosition({300, -10, 0});
  GameObject* avatar = GameObject::Create("Avatar");
  GameObject* panel = GameObject::Create("Panel");
  // The panel is shut before the component goes on and opened only once _obj, onPos and offPos are
  // set, so the opening being checked already has its object and both places.
  panel->SetActive(false);
  auto* m = panel->AddComponent<MapOnOff_Avatar>();
  m->_obj = avatar;
  m->onPos = on;
  m->offPos = off;
  panel->SetActive(true);
  EXPECT_EQ(avatar->transform()->position().x, -200);
  EXPECT_EQ(avatar->transform()->position().y, 40);
  panel->SetActive(false);
  EXPECT_EQ(avatar->transform()->position().x, 300);
  EXPECT_EQ(avatar->transform()->position().y, -10);
}

}  // namespace
