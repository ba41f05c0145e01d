#pragma once
// The builders of the scenes (the scene data: objects, their values and their references) and the
// persistent fade canvas that the start-up object instantiates.
namespace engine {
class GameObject;
}

void BuildReadyScene();
void BuildPreloadScene();
void BuildLoadingScene();
void BuildTutorialScene();
void BuildMainScene();

// "UsefulCanvas": the persistent canvas with the fade-out and fade-in covers.
engine::GameObject* UsefulCanvasObject();
