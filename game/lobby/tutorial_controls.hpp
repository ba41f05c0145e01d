#pragma once
// Where the lobby tutorial finds the lobby's controls: one table of names and object paths, so
// that the lobby's layout can change in one place (or the look-up can move to the lobby
// navigator's own fields).
#include <string>
#include <vector>

#include "engine/core/object.hpp"

class Tutorial_Main;

namespace tutorial_controls {

struct Entry {
  const char* name;  // the tutorial's field
  const char* path;  // the object's path from its root ("" when the lobby has no such control)
};
// Every control the tutorial uses, in the order of its fields.
const std::vector<Entry>& Table();

// The object of a tutorial field (the first active or inactive object at the table's path), or null.
engine::GameObject* Lookup(const std::string& name);

// Fills the tutorial's control fields from the table.
void Bind(Tutorial_Main& tut, engine::GameObject* mainUI, engine::GameObject* gameWindow);

// Logs, once per session, every control of the table that the lobby lacks (the steps that would
// wait for a click on one of them go on at once).
void ReportMissing(const Tutorial_Main& tut);

// Every lobby tab and panel closed (the lobby navigator's shop-button-off).
void CloseLobbyPanels(Tutorial_Main& tut);

}  // namespace tutorial_controls
