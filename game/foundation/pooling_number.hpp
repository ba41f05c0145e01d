#pragma once
// The key a pooled object answers to (its PoolKey): the number its pool entry was registered
// under, for enemies the kind's EnemyNumber, for bosses the boss pool number.
#include "engine/core/object.hpp"

class PoolingNumber : public engine::Behaviour {
 public:
  PoolingNumber() = default;
  explicit PoolingNumber(int n) : number(n) {}
  int number = 0;
};
