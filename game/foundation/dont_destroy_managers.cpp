/*
 * Passes its waking and its end to the shared persistent-singleton helpers, with release requested
 * from both OnDestroy and the destructor.
 */
#include "game/foundation/dont_destroy_managers.hpp"

#include "game/foundation/persistent_singleton.hpp"

DontDestroyManagers* DontDestroyManagers::instance = nullptr;

DontDestroyManagers::~DontDestroyManagers() { ReleasePersistentInstance(instance, this); }
void DontDestroyManagers::Awake() { ClaimPersistentInstance(instance, this); }
void DontDestroyManagers::OnDestroy() { ReleasePersistentInstance(instance, this); }
