#pragma once
// The lobby tutorial's scene data: Tutorial_Main on the lobby root with its overlay (the dimming
// around the highlight frame, the frame, the pointing hand) and the lobby's controls bound from
// the tutorial's table.
namespace engine {
class GameObject;
}

void BuildLobbyTutorial(engine::GameObject* mainUI, engine::GameObject* gameWindow);
