#pragma once
// Gives the UI's Text real font metrics (by default it estimates from character counts).
namespace engine {
// Installs the face's metrics into the UI text measure. Windows and off-screen canvases do it
// when they attach; a headless game that wants the same layouts calls it at start.
void InstallTextMetrics();
}  // namespace engine
