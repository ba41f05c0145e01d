/*
 * Runs the narration as a coroutine in which the last line also gets its full wait before SkipAni:
 * three lines at 3 seconds end after 9.
 */
#include "game/scenes/story_timeline.hpp"

#include "game/foundation/story_translate.hpp"

void StoryTimeline::OnEnable() { StartCoroutine(Play()); }

engine::Routine StoryTimeline::Play() {
  for (int32_t id : lines) {
    if (StoryTranslate* s = story.get()) s->TranslateText(id);
    co_await engine::WaitForSeconds(secondsPerLine);
  }
  if (StoryTranslate* s = story.get()) s->SkipAni();
}
