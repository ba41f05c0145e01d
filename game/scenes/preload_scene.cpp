#include "game/foundation/preloader_script.hpp"
#include "game/foundation/story_translate.hpp"
#include "game/scenes/fade_cover.hpp"
#include "game/scenes/scene_builders.hpp"
#include "game/scenes/story_timeline.hpp"
#include "game/scenes/ui_kit.hpp"
#include "game/foundation/translator.hpp"

namespace {
// The narration of the story, one text id per line, and how long each line stays: long enough to
// read a line of about sixty characters.
const std::vector<int32_t> kStoryLines = {12101, 12102, 12103, 12104};
constexpr float kStorySecondsPerLine = 3.0f;

// Fixed labels: each language button names its language in that language, and the start and skip
// buttons are shown before any language has been chosen.
constexpr const char* kLabel_English = "English";
constexpr const char* kLabel_Korean = "한국어";
constexpr const char* kLabel_ChooseLanguage = "Language / 언어";
constexpr int32_t kText_Start = 16823, kText_Skip = 16824;
}  // namespace

void BuildPreloadScene() {
  using namespace ui_kit;
  PlainCamera();
  engine::GameObject* root = Canvas("PreloadScene", 0);
  auto* script = root->AddComponent<PreloaderScript>();
  Fill(Stretch(root, "Backdrop"), kBackdrop);

  // The start button's canvas.
  engine::GameObject* start = Stretch(root, "PreloaderCanvas");
  Label(start, "Title", "QUIVER", 120, {900, 180}, {0, 110});
  // Below the middle of the screen, where the notices of the start (a save restored, a save that
  // failed) stand, so that it shows whole under them.
  engine::Button* startButton = Button(start, "StartButton", "", {460, 96}, {0, -235}, [script] { script->StartButton(); });
  Translate(startButton->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>(), kText_Start);

  // The language panel.
  engine::GameObject* language = Panel(root, "SelectLanguage", {640, 320}, {0, 0}, kPanel);
  Label(language, "Title", kLabel_ChooseLanguage, 44, {600, 80}, {0, 80});
  Button(language, "EnglishButton", kLabel_English, {240, 96}, {-140, -40}, [script] { script->LanguageSelect(0); });
  Button(language, "KoreanButton", kLabel_Korean, {240, 96}, {140, -40}, [script] { script->LanguageSelect(1); });

  // The story.
  engine::GameObject* story = Stretch(root, "StoryAnimation");
  Fill(story, kBackdrop);
  auto* translate = story->AddComponent<StoryTranslate>();
  translate->naration_text = Label(story, "Narration", "", 40, {1100, 240}, {0, 40});
  translate->preloadCanvas = start;
  engine::Button* skip = Button(story, "SkipButton", "", {180, 72}, {520, -300}, [translate] { translate->SkipAni(); },
                                kButtonQuiet, kLabel);
  Translate(skip->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>(), kText_Skip);
  auto* timeline = story->AddComponent<StoryTimeline>();
  timeline->lines = kStoryLines;
  timeline->secondsPerLine = kStorySecondsPerLine;
  timeline->story = translate;
  story->SetActive(false);  // its timeline plays each time it is switched on

  script->PreloaderCanvas = start;
  script->SelectLanguage_Obj = language;
  script->StoryAnimationObj = story;
  script->FadeOut = MakeFadeCover(root, "FadeOut", true, PreloaderScript::kFadeSeconds);
}
