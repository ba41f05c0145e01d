#pragma once
// CocoManager: the lobby's coupon panel. The player types a code into the field and presses the
// submit button (cocosubmit):
//
//   code 1: 500 diamonds                                  mark: element 1 of EventRewardAccept
//   code 2: the 5-minute backup becomes the record, "Main" is reloaded   element 1 (shared with code 1)
//   code 3: 200 diamonds, "Main" is reloaded              element 2
//   code 4: three draws of the Epic bow box               element 3 (also retires the event button)
//
// Each mark allows its code once per save record (codes 1 and 2 share theirs, so only one of the
// two is ever redeemed on a record). A code is compared exactly, case and spaces included.
//
// No code is kept in the clear: the build's settings (data/services.cfg) hold a salt and, per code,
// the salted hash of the code (PBKDF2-HMAC-SHA-256, tools/secret_hash.py), and the input is hashed
// the same way and compared with them:
//   game.coupon_salt = <hex>   game.coupon_iterations = <n>   game.coupon_1 ... game.coupon_4 = <hex>
// A code without a hash in the settings matches nothing, and so does every code while the iterations
// setting is refused (more than kMaxIterations).
//
// The 5-minute backup: when there is none (or it cannot be used) the pop-up says "no savefile", and
// neither the mark is set nor "Main" reloaded, so the code stays to be used once a backup exists.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/object.hpp"
#include "engine/ui/input_field.hpp"

class CocoManager : public engine::Behaviour {
 public:
  static constexpr int32_t kTextAccepted = 10123;
  static constexpr int32_t kTextUsed = 10124;
  static constexpr int32_t kTextUnknown = 10125;
  static constexpr int64_t kCode1Dia = 500;
  static constexpr int64_t kCode3Dia = 200;
  static constexpr int kCode4EpicBoxes = 3;
  static constexpr int kDefaultIterations = 20000;
  // The code is hashed on the frame: 20,000 iterations take milliseconds, 100,000 about a tenth of
  // a second. A setting above this (or not a number) is refused, and then no code matches.
  static constexpr int kMaxIterations = 100000;

  engine::Handle<engine::InputField> coponinputText;  // the code's input field

  // The submit button.
  void cocosubmit();

  // Which of the four codes the text is (1 to 4), or 0 for none. The settings are read each time.
  static int MatchCode(const std::string& text);

 private:
  void Notice(int32_t textId, bool clearInput);
  static void ReloadMain();
};
