#pragma once
// UI_ClosingLayer: the back key (Escape) closes the panel whose layer number is current. A panel
// that opens over another carries the other's number plus 1; opening a panel makes its number
// current, closing it makes its number minus 1 current. One press closes one layer.
#include <cstdint>
#include <memory>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

class UI_ClosingLayer : public engine::Behaviour {
 public:
  int32_t UI_LayerNumber = 1;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine BackKeyIE();
  // The frame in which a layer last closed on the back key, and the game's manager then (another
  // game's frame numbers count from its own start): the layer below, made current by that closing,
  // waits for the next press.
  static inline long long closedFrame_ = -1;
  static inline std::weak_ptr<char> closedIn_;
};
