#pragma once
// Small scene widgets kept for the scenes that attach them: a line between board slots, a marker
// that announces itself in the debug log, and an overlay line placeholder.
#include "engine/core/object.hpp"
#include "engine/render/line_renderer.hpp"

// A line of lengthOfLineRenderer points between the slots under SlotPrent; the scene draws it.
class LinkLine : public engine::Behaviour {
 public:
  int lengthOfLineRenderer = 5;
  engine::Handle<engine::LineRenderer> lineRenderer;
  engine::Handle<engine::GameObject> SlotPrent;
};

// Writes a marker line to the debug log each time its object is enabled.
class TEST_B : public engine::Behaviour {
 public:
  static constexpr const char* kMarker = "sssssssssssss";
  void OnEnable() override;
};

// A placeholder for an overlay line; it does nothing.
class OverLayLineRenderer : public engine::Behaviour {};
