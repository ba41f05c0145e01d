#pragma once
// Character: the base of every fighter of a battle (the archer, allies, enemies, wave bases).
//
// It owns the fighter's stat block, its HP bar with a trailing bar that drains after a hit, and the
// pooled floating texts shown above the fighter. Subclasses fill `Stat`, call Initialize() and take
// damage through GetDamage / Heal; they test `Stat.Hp_cur` themselves and run their own death.
//
// Subclasses choose whether the base steps run: override Awake (the creation step: a fresh bar and
// stat block, and the trailing-bar routine) or Start (a new trailing-bar routine) and call
// Character::Awake() / Character::Start() or not.
#include <cstdint>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/foundation/character_stat.hpp"
#include "game/battle/archer/prototype_effects.hpp"
#include "game/foundation/gage.hpp"

class Character : public engine::Behaviour {
 public:
  // Pool key of the floating texts in the battle pool.
  static constexpr int kFloatingTextKey = 3;
  static constexpr int kFloatingTextSize = 20;
  // A floating text has one size on the battlefield whatever the fighter's own scale: world units
  // per text pixel (at the battle camera's 36 pixels a unit, a size-20 text is 29 pixels high).
  static constexpr float kFloatingTextWorldScale = 0.04f;
  // A text stands this many text pixels above the fighter's HP bar, so the bar stays in sight; texts
  // that come while others still show stand beside or above them (FloatingText::Settle).
  static constexpr float kFloatingTextLift = 2;
  // Step of the (unused) blink of the HP bar.
  static constexpr float kBlinkStep = 0.03f;

  engine::Handle<engine::GameObject> AniObj;       // the animated body
  CharacterStat Stat;
  Gage HpBar;
  SkillManager Skill;  // a cooldown record the fighters leave empty
  engine::Handle<engine::GameObject> TextTransform;  // floating texts are placed under it
  engine::Routine HpEffectcoroutine;               // the one trailing-bar routine
  double waitTime = 0.01;                          // the blink's wait, seconds
  float Effect_Max = 0;                            // the trailing bar's maximum ...
  float Effect_Cur = 0;                            // ... and the value it shows

  // Creation step: a new empty bar and stat block, and the trailing-bar routine.
  void Awake() override;
  // Start step: a new trailing-bar routine (replacing any earlier one).
  void Start() override;

  // After the stats are filled: the trailing value takes the HP and both bars are drawn.
  void Initialize();
  // Clamps the HP into [0, Hp_max] and redraws the bar.
  void HpBarUpdate();
  void EffectBarUpdate();
  // Takes `dmg` off the HP (never below 0; a negative amount heals) and lets the trailing bar drain.
  // It does not test for death.
  void GetDamage(int64_t dmg);
  // Adds `heal` to the HP (never above the maximum); the trailing bar jumps to the new HP.
  void Heal(int64_t heal);
  // A floating number in `color` with a black outline.
  void FloatText(int64_t dmg, engine::Color color);
  void FloatText_String(const std::string& str, engine::Color color, engine::Color outline);

  // The trailing bar: closes 5 % of the gap to the HP every frame for as long as it runs; it ends
  // by itself only when the HP has risen above the trailing value.
  engine::Routine HpDamageCoroutine();
  // Three blinks of the bar's image (nothing starts it).
  engine::Routine DamageEffectCoroutine();

 protected:
  // The fighter's own HP canvas (an ally's, an enemy's): the CanvasSetting among its children, or
  // one made from the template "Canvas_Bar" at `barLocal` below the fighter. Its floating-text
  // anchor becomes TextTransform, placed at the fighter's second child; its bar becomes HpBar,
  // filled in `fill` and standing at the anchor.
  void WireHpCanvas(engine::Vec3 barLocal, engine::Color fill);

 private:
  bool Gone() const;
  void ShowFloatingText(const std::string& text, engine::Color color, engine::Color outline);
};
