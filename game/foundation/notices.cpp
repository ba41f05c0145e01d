/*
 * Passes notices to one shared sink and keeps the latest text of each kind, while pop-ups without
 * a sink queue up until SetSink delivers them.
 */
#include "game/foundation/notices.hpp"

#include "engine/core/log.hpp"

namespace {
struct NoticeState {
  Notices::Sink sink;
  std::string lastPopup;
  std::string lastToast;
  std::vector<std::string> pending;
};
// Built on first use, so a notice raised during static initialisation elsewhere still finds its
// state.
NoticeState& State() {
  static NoticeState s;
  return s;
}
}  // namespace

void Notices::Popup(const std::string& text) {
  NoticeState& s = State();
  engine::LogInfo("popup: {}", text);
  s.lastPopup = text;
  if (s.sink) {
    s.sink(NoticeKind::Popup, text);
  } else {
    s.pending.push_back(text);
  }
}

void Notices::Toast(const std::string& text) {
  NoticeState& s = State();
  engine::LogInfo("toast: {}", text);
  s.lastToast = text;
  if (s.sink) s.sink(NoticeKind::Toast, text);
}

void Notices::SetSink(Sink sink) {
  NoticeState& s = State();
  s.sink = std::move(sink);
  if (!s.sink) return;
  std::vector<std::string> pending;
  // The queue is emptied before delivery, so a sink that calls back into Notices cannot change the
  // list this loop walks.
  pending.swap(s.pending);
  for (const std::string& text : pending) s.sink(NoticeKind::Popup, text);
}

const std::string& Notices::LastPopup() { return State().lastPopup; }
const std::string& Notices::LastToast() { return State().lastToast; }
const std::vector<std::string>& Notices::PendingPopups() { return State().pending; }

void Notices::Reset() { State() = NoticeState{}; }
