/*
 * Fetches the database and binds a bow, ignoring null so the earlier record stays.
 */
#include "game/collections/bow_book_slot.hpp"

#include "game/foundation/data_base_manager.hpp"

void BowBookSlot::Awake() { theDatabase = DataBaseManager::instance; }

void BowBookSlot::AddBow(Bow* bow) {
  if (bow) theBow = bow;
}
