#pragma once
// The lobby's outside services: the game-services manager, the version check (version text,
// update pop-up, offline notice), the coupon panel and the leaderboard panel, with the two lobby
// buttons that open them.
namespace engine {
class GameObject;
}

// The services' canvas sits above the lobby's panels, below the bow panel's box window (the boxes a
// coupon draws open over the coupon panel) and below the notices.
inline constexpr int kServicesCanvasOrder = 45;

void BuildServicesPanels(engine::GameObject* mainUI, engine::GameObject* lobbyCanvas);
