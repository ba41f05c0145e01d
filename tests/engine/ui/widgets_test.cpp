// Widgets: toggles and groups, fill amounts, buttons, input fields, scroll views.
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>

#include "engine/input/clipboard.hpp"
#include "ui_fixture.hpp"

namespace uitest {
namespace {

using Strings = std::vector<std::string>;

Toggle* MakeToggle(UiTest& t, GameObject* parent, const char* name, Rect r, ToggleGroup* group) {
  GameObject* go = t.Box(parent, name, r);
  auto* toggle = go->AddComponent<Toggle>();
  // The listener goes on before the toggle joins its group, so any change the group makes is
  // logged too.
  toggle->onValueChanged.AddListener([go](bool on) { Log().push_back(go->name + (on ? ":on" : ":off")); });
  if (group) toggle->SetGroup(group);
  return toggle;
}

TEST_F(UiTest, ToggleGroupKeepsOneOnAndCodeChangesFireEvents) {
  GameObject* cv = MakeCanvas();
  auto* group = cv->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle(*this, cv, "A", {0, 0, 100, 100}, group);
  Toggle* b = MakeToggle(*this, cv, "B", {200, 0, 100, 100}, group);
  Toggle* c = MakeToggle(*this, cv, "C", {400, 0, 100, 100}, group);
  h.step();  // the group's start turns the first toggle on
  // One event in all: joining the group and starting in the off state are silent for B and C.
  EXPECT_EQ(Log(), (Strings{"A:on"}));

  struct Step {
    std::function<void()> act;
    Strings events;
    bool a, b, c;
  };
  // The steps build on each other: each starts from the state the one before left, so they can't
  // be reordered. Taps at (450, 50) hit C. Setting A without notifying still turns C off, also
  // silently, so the group keeps to one. Once allowSwitchOff is set, the last toggle may go off,
  // and turning all off again then fires nothing.
  const Step steps[] = {
      {[&] { b->SetIsOn(true); }, {"A:off", "B:on"}, false, true, false},
      {[&] { b->SetIsOn(false); }, {}, false, true, false},  // the last one on stays on
      {[&] { h.Tap({450, 50}); }, {"B:off", "C:on"}, false, false, true},
      {[&] { h.Tap({450, 50}); }, {}, false, false, true},
      {[&] { a->SetIsOnWithoutNotify(true); }, {}, true, false, false},
      {[&] { group->allowSwitchOff = true; a->SetIsOn(false); }, {"A:off"}, false, false, false},
      {[&] { group->SetAllTogglesOff(); }, {}, false, false, false},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    // Cleared for each step, so a silent step must leave the log empty.
    Log().clear();
    steps[i].act();
    EXPECT_EQ(Log(), steps[i].events) << "step " << i;
    EXPECT_EQ((std::array<bool, 3>{a->isOn(), b->isOn(), c->isOn()}), (std::array<bool, 3>{steps[i].a, steps[i].b, steps[i].c}))
        << "step " << i;
  }
}

TEST_F(UiTest, ToggleOutsideAGroupFiresOnlyOnChangeAndShowsItsCheckmark) {
  GameObject* cv = MakeCanvas();
  Toggle* t = MakeToggle(*this, cv, "T", {0, 0, 100, 100}, nullptr);
  auto* mark = Box(t->gameObject(), "Mark", {0, 0, 10, 10})->GetComponent<Image>();
  t->graphic = mark;
  t->SetIsOn(true);
  // Already on, so this second call adds nothing to the log.
  t->SetIsOn(true);
  EXPECT_EQ(Log(), (Strings{"T:on"}));
  // No frame is stepped in this test: the checkmark's alpha changes within SetIsOn itself.
  EXPECT_FLOAT_EQ(mark->canvasRendererColor().a, 1);
  t->SetIsOn(false);
  EXPECT_FLOAT_EQ(mark->canvasRendererColor().a, 0);
}

TEST_F(UiTest, FillAmountIsClamped) {
  GameObject* cv = MakeCanvas();
  auto* img = Box(cv, "Bar", {0, 0, 100, 10})->GetComponent<Image>();
  // NaN needs its own row: it compares false with everything, so a clamp made of plain comparisons
  // can let it through.
  const std::pair<float, float> cases[] = {{0.25f, 0.25f},
                                           {-0.5f, 0},
                                           {1.29f, 1},
                                           {std::numeric_limits<float>::infinity(), 1},
                                           {-std::numeric_limits<float>::infinity(), 0},
                                           {std::nanf(""), 0}};
  for (auto [in, want] : cases) {
    img->SetFillAmount(in);
    EXPECT_FLOAT_EQ(img->fillAmount(), want) << in;
  }
}

TEST_F(UiTest, ButtonClicksOnlyWhileInteractable) {
  GameObject* cv = MakeCanvas();
  GameObject* go = Box(cv, "Button", {0, 0, 100, 100});
  auto* button = go->AddComponent<Button>();
  int clicks = 0;
  ListenerId id = button->onClick.AddListener([&] { ++clicks; });
  h.Tap({50, 50});
  EXPECT_EQ(clicks, 1);

  button->interactable = false;
  h.Tap({50, 50});
  // Switched back on before the group is locked, so the next tap is refused by the CanvasGroup on
  // the canvas alone.
  button->interactable = true;
  auto* lock = cv->AddComponent<CanvasGroup>();
  lock->interactable = false;
  h.Tap({50, 50});
  lock->interactable = true;
  // Still 1 after two more taps: the button's own flag and a locked group above it each stop the
  // click.
  EXPECT_EQ(clicks, 1);

  EXPECT_TRUE(button->onClick.RemoveListener(id));
  h.Tap({50, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ListenersMayRemoveThemselvesWhileTheEventRuns) {
  Event<int> e;
  Strings calls;
  // Declared ahead of the lambda, which captures it by reference: the id is known only when
  // AddListener returns, and the lambda reads it later, when the event runs.
  ListenerId first = 0;
  first = e.AddListener([&](int v) {
    calls.push_back("first " + std::to_string(v));
    // The lambda goes on using its captures after this line, so the event must keep it alive until
    // it returns, even though it is no longer listed.
    e.RemoveListener(first);
    e.AddListener([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  e.AddListener([&](int v) { calls.push_back("second " + std::to_string(v)); });
  e.Invoke(1);
  e.Invoke(2);
  // Removing the first listener mid-run doesn't skip the second, and the one added mid-run waits
  // for the next Invoke, where it comes last.
  EXPECT_EQ(calls, (Strings{"first 1", "second 1", "second 2", "late 2"}));
}

TEST_F(UiTest, InputFieldTakesTypedTextWhileFocused) {
  GameObject* cv = MakeCanvas();
  GameObject* go = Box(cv, "Field", {0, 0, 300, 50});
  auto* field = go->AddComponent<InputField>();
  auto* shown = Box(go, "Text", {0, 0, 300, 50}, false)->AddComponent<Text>();
  field->textComponent = shown;
  // The limit counts characters, not bytes: the final text has five characters but takes nine
  // bytes in UTF-8, three for each Hangul syllable.
  field->characterLimit = 5;
  Strings ended;
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

  // Queued text is handled in the next frame, so each call steps one.
  auto type = [&](const std::string& s) {
    h.world().input().QueueText(s);
    h.step();
  };
  type("ignored");  // not focused yet
  h.Tap({10, 10});
  EXPECT_TRUE(field->isFocused());
  type("쿠폰ab");
  // Takes off the b and leaves three characters, so two of the next four fit and e and f are
  // dropped.
  h.PressKey(KeyCode::Backspace);
  type("cdef");  // the limit is five characters
  EXPECT_EQ(field->text(), "쿠폰acd");
  EXPECT_EQ(shown->text, field->text());

  h.Tap({600, 600});  // a press elsewhere ends the edit
  EXPECT_FALSE(field->isFocused());
  type("x");
  // The edit ends once, with the text as it stood; the x typed afterwards changes nothing and ends
  // nothing.
  EXPECT_EQ(ended, (Strings{"쿠폰acd"}));
  EXPECT_EQ(field->text(), "쿠폰acd");
}

TEST_F(UiTest, InputFieldKeepsOnlyWellFormedUtf8TypedPastedOrSetByCode) {
  GameObject* cv = MakeCanvas();
  GameObject* go = Box(cv, "Field", {0, 0, 300, 50});
  auto* field = go->AddComponent<InputField>();
  auto* shown = Box(go, "Text", {0, 0, 300, 50}, false)->AddComponent<Text>();
  field->textComponent = shown;
  h.step();
  h.Tap({10, 10});
  ASSERT_TRUE(field->isFocused());

  struct Case {
    const char* name;
    std::string in;
    std::string kept;
  };
  // Some literals are split in two because a hex escape takes in every hex digit that follows:
  // without the break, the b would become part of the escape. In the broken cases the bad bytes go
  // and the valid characters around them stay, so a cut-off sequence must not swallow the b after
  // it.
  const Case cases[] = {
      {"well formed", "a쿠\xF0\x9F\x8E\xAF", "a쿠\xF0\x9F\x8E\xAF"},
      {"a lone continuation byte", "a\x80" "b", "ab"},
      {"a truncated sequence at the end", "ab\xEC\xBF", "ab"},
      {"a truncated sequence before ASCII", "a\xEC\xBF" "b", "ab"},
      {"an overlong slash", "a\xC0\xAF" "b", "ab"},
      {"an overlong three-byte form", "a\xE0\x80\xAF" "b", "ab"},
      {"a surrogate", "a\xED\xA0\x80" "b", "ab"},
      {"above U+10FFFF", "a\xF4\x90\x80\x80" "b", "ab"},
      {"bytes never used", "a\xFE\xFF\xF5" "b", "ab"},
  };
  enum class Way { Typed, Pasted, SetByCode };
  // The three ways into the field must give the same result, so each case runs through all of
  // them.
  for (Way way : {Way::Typed, Way::Pasted, Way::SetByCode}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (way == Way::Typed ? ", typed" : way == Way::Pasted ? ", pasted" : ", set"));
      // Typing and pasting add to what is there, so the text of the previous case has to go first.
      field->SetText("");
      switch (way) {
        case Way::Typed:
          h.world().input().QueueText(c.in);
          h.step();
          break;
        case Way::Pasted:
          Clipboard::Set(c.in);
          // Control is held across the press of V and released afterwards, or the key would not
          // count as paste.
          h.Key(KeyCode::LeftControl, true);
          h.PressKey(KeyCode::V);
          h.Key(KeyCode::LeftControl, false);
          h.step();
          break;
        case Way::SetByCode: field->SetText(c.in); break;
      }
      EXPECT_EQ(field->text(), c.kept);
      // The text shown must be filtered just like the text stored.
      EXPECT_EQ(shown->text, c.kept);
    }
  }
}

TEST_F(UiTest, InputFieldEditsAtItsBlinkingCaretAndPastes) {
  GameObject* cv = MakeCanvas();
  GameObject* go = Box(cv, "Field", {0, 0, 300, 50});
  auto* field = go->AddComponent<InputField>();
  auto* shown = Box(go, "Text", {0, 0, 300, 50}, false)->AddComponent<Text>();
  shown->alignment = TextAnchor::MiddleLeft;
  shown->fontSize = 20;
  field->textComponent = shown;
  field->characterLimit = 8;
  Strings changes;
  field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  h.step();
  // The test assigns no caret; the field has made one by the end of its first frame.
  Graphic* caret = field->caret.get();
  ASSERT_NE(caret, nullptr) << "the field makes its caret";
  EXPECT_FALSE(caret->enabled()) << "no caret while not focused";

  auto type = [&](const std::string& s) {
    h.world().input().QueueText(s);
    h.step();
  };
  auto paste = [&](const std::string& clip) {
    Clipboard::Set(clip);
    h.Key(KeyCode::LeftControl, true);
    h.PressKey(KeyCode::V);
    h.Key(KeyCode::LeftControl, false);
    h.step();
  };
  h.Tap({10, 10});
  ASSERT_TRUE(field->isFocused());
  type("ab쿠d");
  // Positions count characters: the caret is at 4, though the text takes six bytes.
  EXPECT_EQ(field->caretPosition(), 4);
  EXPECT_TRUE(caret->enabled());
  // Kept for comparison, so the test needs no exact glyph widths.
  const float endX = field->caretLocalPosition().x;
  h.PressKey(KeyCode::LeftArrow);
  h.PressKey(KeyCode::LeftArrow);
  EXPECT_EQ(field->caretPosition(), 2);
  EXPECT_LT(field->caretLocalPosition().x, endX) << "the caret moves left with the key";
  // The drawn caret must sit where the field says it is, not merely have moved.
  EXPECT_FLOAT_EQ(caret->rectTransform()->anchoredPosition().x, field->caretLocalPosition().x);
  // Two steps left put the caret between b and the syllable, so b goes and the caret is at 1. The
  // X then goes in there and moves it to 2.
  h.PressKey(KeyCode::Backspace);  // the character before the caret
  EXPECT_EQ(field->text(), "a쿠d");
  type("X");
  EXPECT_EQ(field->text(), "aX쿠d");
  EXPECT_EQ(field->caretPosition(), 2);
  // Without the newline and tab the clip is 1234567. The field holds four of eight characters, so
  // 1234 goes in at the caret, which moves from 2 to 6 and stays in front of the rest.
  paste("12\n3\t4567");  // control characters left out, cut at the limit
  EXPECT_EQ(field->text(), "aX1234쿠d");
  EXPECT_EQ(field->caretPosition(), 6);
  paste("more");  // full: nothing fits
  EXPECT_EQ(field->text(), "aX1234쿠d");
  // From 6 the presses lead to 7 and 8, and the third has no effect.
  h.PressKey(KeyCode::RightArrow);
  h.PressKey(KeyCode::RightArrow);
  h.PressKey(KeyCode::RightArrow);  // stops at the end
  EXPECT_EQ(field->caretPosition(), 8);
  h.PressKey(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "aX1234쿠");
  EXPECT_EQ(shown->text, field->text());
  // One entry per change of the text: four typed characters count as one, while caret moves and
  // the paste into a full field add none.
  EXPECT_EQ(changes, (Strings{"ab쿠d", "a쿠d", "aX쿠d", "aX1234쿠d", "aX1234쿠"}));

  // The caret blinks in real time and shows steadily again after an edit.
  h.seconds(field->caretBlinkSeconds + 0.05);
  EXPECT_FALSE(caret->enabled());
  // The extra 0.05 s in the first wait carries over, so the samples fall just after one, two and
  // three blink periods, clear of the moment of switching.
  h.seconds(field->caretBlinkSeconds);
  EXPECT_TRUE(caret->enabled());
  h.seconds(field->caretBlinkSeconds);
  EXPECT_FALSE(caret->enabled());
  // The caret is in its hidden half here. Neither the empty input nor the arrow key alters the
  // text, yet the caret shows again at once.
  type("");
  h.PressKey(KeyCode::LeftArrow);
  EXPECT_TRUE(caret->enabled());

  h.Tap({600, 600});
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(caret->enabled());
  field->SetText("");
  // The caret stood inside the old text, so clearing it has to bring the caret back to 0, the one
  // position an empty text has.
  EXPECT_EQ(field->caretPosition(), 0);
}

TEST_F(UiTest, ScrollbarJumpsToAPressAndFollowsItsHandle) {
  GameObject* cv = MakeCanvas();
  GameObject* track = Box(cv, "Track", {100, 100, 200, 20});
  auto* bar = track->AddComponent<Scrollbar>();
  GameObject* handle = GameObject::Create("Handle", track->transform());
  // With no size of its own, the handle takes exactly the share of the track that the bar gives
  // it.
  RectTransform::Of(handle)->SetSizeDelta({0, 0});
  handle->AddComponent<Image>();
  bar->handleRect = RectTransform::Of(handle);
  // A fifth of the 200 px track makes a 40 px handle and leaves 160 px for it to travel.
  bar->SetSize(0.2f);
  std::vector<float> values;
  bar->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  h.step();
  EXPECT_EQ(RectTransform::Of(handle)->worldRect(), (Rect{100, 100, 40, 20}));

  // The handle's centre can reach 300 - 20 = 280 at most. A press at 290 would give (290 - 120) /
  // 160 = 1.06, which is held at 1.
  h.Tap({290, 110});  // past the handle's reach: the end
  EXPECT_FLOAT_EQ(bar->value(), 1);
  EXPECT_EQ(RectTransform::Of(handle)->worldRect(), (Rect{260, 100, 40, 20}));

  // The press lands on the handle's centre, so it doesn't jump first.
  h.Drag({280, 110}, {200, 110}, 4);  // the handle's centre moves 80 of the 160 free pixels
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  // The first and last reports are checked, not their number, since a drag may report values on
  // the way.
  EXPECT_FLOAT_EQ(values.back(), 0.5f);
  EXPECT_FLOAT_EQ(values.front(), 1);
}

// A vertical list of ten 200x50 rows in a 200x100 viewport at (100, 100).
struct ListView {
  ScrollRect* scroll;
  RectTransform* content;
  // From top to bottom: rows[0] is the topmost when the list is scrolled to its start.
  std::vector<GameObject*> rows;
};

// Builds the list but steps no frame, so a test must step once before it relies on the rows'
// places.
ListView MakeList(UiTest& t, GameObject* cv) {
  GameObject* view = t.Box(cv, "View", {100, 100, 200, 100});
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = t.Box(view, "Content", {0, 0, 200, 0}, false);
  auto* rt = RectTransform::Of(content);
  // Anchored along the viewport's top edge with the pivot at its own top, the content grows
  // downwards as the fitter sizes it. Its anchored y is then the distance scrolled: 0 at the top,
  // 500 - 100 = 400 at the bottom.
  rt->SetAnchors({0, 1}, {1, 1});
  rt->SetPivot({0.5f, 1});
  // With anchors stretched across the viewport, the size delta is added to the viewport's width;
  // keeping Box's 200 would make the content 400 wide.
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
  auto* v = content->AddComponent<VerticalLayoutGroup>();
  v->childForceExpandHeight = false;
  // The scroll range rests on this: the content starts with no height and becomes 10 * 50 = 500
  // high.
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  ListView out{scroll, rt, {}};
  for (int i = 0; i < 10; ++i) {
    GameObject* row = t.Box(content, ("Row" + std::to_string(i)).c_str(), {0, 0, 200, 50});
    row->AddComponent<Clicker>();
    out.rows.push_back(row);
  }
  scroll->content = rt;
  scroll->horizontal = false;
  // Clamped and without inertia, the content stops where the pointer or wheel leaves it, so the
  // tests can check exact positions.
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  return out;
}

TEST_F(UiTest, ScrollViewClipsRowsOutsideTheViewport) {
  GameObject* cv = MakeCanvas();
  ListView list = MakeList(*this, cv);
  h.step();
  EventSystem& es = EventSystem::Of(h.world());
  // Row 2 lies just below the viewport: it is neither hit nor drawn outside it.
  EXPECT_EQ(es.RaycastTop({150, 125}), list.rows[1]);
  // The point is inside row 2, which spans y 50 to 100, but below the viewport's lower edge at
  // 100.
  EXPECT_EQ(es.RaycastTop({150, 75}), nullptr);
  DrawList dl;
  cv->GetComponent<Canvas>()->Draw(dl);
  int rowQuads = 0;
  for (const auto& c : dl.commands()) {
    // Height picks out the rows: they are 50 high, while the viewport's own image is 100.
    if (c.kind != DrawCommand::Kind::Quad || c.quad.size.y != 50) continue;
    ++rowQuads;
    EXPECT_TRUE(c.quad.clip);
    EXPECT_EQ(c.quad.clipRect, (Rect{100, 100, 200, 100}));
  }
  // All ten rows are drawn, those out of sight included; the clip rectangle is what hides them.
  EXPECT_EQ(rowQuads, 10);

  EXPECT_FLOAT_EQ(list.scroll->verticalNormalizedPosition(), 1);
  list.scroll->SetVerticalNormalizedPosition(0);  // to the bottom: rows 8 and 9 show
  EXPECT_FLOAT_EQ(list.content->anchoredPosition().y, 400);
  // No frame has passed since the jump, so the hit test already sees the new position: row 9 now
  // spans y 100 to 150.
  EXPECT_EQ(es.RaycastTop({150, 125}), list.rows[9]);
}

TEST_F(UiTest, DraggingAListScrollsItInsteadOfClickingARow) {
  GameObject* cv = MakeCanvas();
  ListView list = MakeList(*this, cv);
  h.step();
  Log().clear();
  // The content follows the pointer from where the drag began (20 px past the press).
  h.Drag({150, 150}, {150, 210}, 3);
  EXPECT_FLOAT_EQ(list.content->anchoredPosition().y, 40);
  // The position counts down from 1 at the top: 40 of the 400 px range gives 0.9.
  EXPECT_NEAR(list.scroll->verticalNormalizedPosition(), 1 - 40.f / 400, 1e-4);
  // The rows are Clickers and would log a click if the drag had not cancelled the press.
  for (const auto& e : Log()) EXPECT_EQ(e.find(":click"), std::string::npos) << e;
  // Clamped: dragging past the top stops at the top.
  h.Drag({150, 150}, {150, 10}, 3);
  EXPECT_FLOAT_EQ(list.content->anchoredPosition().y, 0);
}

}  // namespace
TEST_F(UiTest, TheMouseWheelScrollsTheListUnderThePointerAndStopsAtItsEnds) {
  GameObject* cv = MakeCanvas();
  ListView list = MakeList(*this, cv);
  // Pixels per wheel step: two steps down the list move it 80, and one step back leaves 40.
  list.scroll->scrollSensitivity = 40;
  h.step();
  // The move is queued ahead of the scroll in the same frame, so the wheel acts on what lies under
  // the new position.
  auto wheel = [&](Vec2 at, float steps) {
    h.world().input().QueueMouseMove(at);
    h.world().input().QueueScroll({0, steps});
    h.step();
  };
  wheel({150, 150}, -2);  // towards the user: further down the list
  EXPECT_FLOAT_EQ(list.content->anchoredPosition().y, 80);
  wheel({150, 150}, 1);
  EXPECT_FLOAT_EQ(list.content->anchoredPosition().y, 40);
  wheel({150, 150}, 5);  // past the top: clamped
  EXPECT_FLOAT_EQ(list.content->anchoredPosition().y, 0);
  // Fifty steps would be 2000 px; the content stops at its range of 400.
  wheel({150, 150}, -50);  // past the bottom
  EXPECT_FLOAT_EQ(list.content->anchoredPosition().y, 400);
  // Over the list these three steps would bring it back to 280, so an unchanged 400 shows they
  // were ignored.
  wheel({500, 500}, 3);  // not over the list
  EXPECT_FLOAT_EQ(list.content->anchoredPosition().y, 400);
}

}  // namespace uitest
