#pragma once
// The archer as a doll of costume pieces: hair, face and the nine body pieces of a skin
// ("costume_<skin>_<piece>": 0 hair, 1 face, 2 torso, 3 hips, 4 and 5 the back arm, 6 and 7 the
// front arm, 8 and 9 the legs, 10 the cloak). The battle archer and the lobby avatar both stand
// this way, so a skin looks the same in both places.
#include <array>

namespace costume_doll {

// A piece's place in a doll standing 4 units tall with its feet at 0: the centre and side of the
// square the piece's art is drawn in (the art fills only part of it), and its drawing order
// (higher in front).
struct Place {
  float x, y, size;
  int order;
};

inline constexpr int kPieces = 11;
inline constexpr int kBodyPieces = 9;  // pieces 2 to 10
inline constexpr float kHeight = 4;
inline constexpr int kMaxOrder = 11;  // the highest drawing order below
inline constexpr std::array<Place, kPieces> kPlaces = {{
    {0.0f, 3.3f, 1.25f, 9},    // 0 hair
    {0.0f, 2.95f, 1.05f, 8},   // 1 face
    {0.0f, 1.95f, 1.3f, 6},    // 2 torso
    {0.0f, 1.2f, 1.05f, 5},    // 3 hips
    {-0.5f, 2.05f, 1.0f, 2},   // 4 back arm, upper
    {-0.55f, 1.5f, 0.9f, 1},   // 5 back arm, lower
    {0.5f, 2.05f, 1.0f, 10},   // 6 front arm, upper
    {0.55f, 1.5f, 0.9f, 11},   // 7 front arm, lower
    {-0.22f, 0.6f, 1.1f, 3},   // 8 leg
    {0.22f, 0.6f, 1.1f, 4},    // 9 leg
    {-0.1f, 1.8f, 1.6f, 0},    // 10 cloak
}};

// The default look (skin rows 0 to 2 of the tables).
inline constexpr int kDefaultSkin = 10001;

}  // namespace costume_doll
