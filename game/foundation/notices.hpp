#pragma once
// Pop-ups and toasts for the player, as one small doorway. Until the alarm manager plugs itself in as
// the sink, a notice is logged and remembered; pop-ups raised before the sink exists (a save file
// restored at start-up, say) wait and are handed over when the sink is set, so the player still sees
// them. Toasts are fleeting and are not kept for later.
#include <functional>
#include <string>
#include <vector>

enum class NoticeKind { Popup, Toast };

class Notices {
 public:
  using Sink = std::function<void(NoticeKind, const std::string&)>;

  // A pop-up that the player closes (the simple alarm).
  static void Popup(const std::string& text);
  // A short message that goes away by itself.
  static void Toast(const std::string& text);

  // Where notices go from now on; pending pop-ups are delivered at once, oldest first. An empty sink
  // detaches it again.
  static void SetSink(Sink sink);

  static const std::string& LastPopup();
  static const std::string& LastToast();
  // Pop-ups raised while no sink was set and not yet delivered.
  static const std::vector<std::string>& PendingPopups();

  // Forgets everything and detaches the sink (tests start from a clean slate).
  static void Reset();
};
