#pragma once
// The lobby's outside services: the game-services manager, the version check (version text,
// update pop-up, offline notice), the coupon panel and the leaderboard panel, with the two lobby
// buttons that open them.
namespace engine {
class GameObject;
}

// The services' canvas sits above the lobby's panels and below the notices, so a coupon's notice
// shows over the coupon panel.
inline constexpr int kServicesCanvasOrder = 60;

void BuildServicesPanels(engine::GameObject* mainUI, engine::GameObject* lobbyCanvas);
