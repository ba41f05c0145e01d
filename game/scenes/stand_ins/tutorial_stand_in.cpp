/*
 * Hands over to UsefulCanvas as soon as the scene starts; without that instance it logs an error
 * and stays where it is.
 */
#include "game/scenes/stand_ins/tutorial_stand_in.hpp"

#include "engine/core/log.hpp"
#include "game/foundation/useful_canvas.hpp"

void TutorialStandIn::Start() {
  if (!UsefulCanvas::instance) {
    engine::LogError("The tutorial has no UsefulCanvas to move on to \"Main\"");
    return;
  }
  UsefulCanvas::instance->MoveToMain();
}
