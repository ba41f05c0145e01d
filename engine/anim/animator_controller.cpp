/*
 * Reads the text of a controller into parameters, states with their events and sprite frames, and
 * transitions, and keeps the results by name. Load answers from the cache or reads the file and
 * hands it to Parse, which runs a ControllerParser over it. The parser handles parameters first,
 * then states, then the lines that refer to them, turning names into vector indices; so neither
 * vector may be reordered afterwards. A statement it cannot read is logged and dropped whole, and
 * only a text that yields no state gives null.
 */
#include "engine/anim/animator_controller.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/data_root.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {

// Built on the first call, so DataRoot() is not asked during static initialisation. The reference
// lets SetDirectory assign through it.
std::filesystem::path& DirectorySetting() {
  static std::filesystem::path dir = DataRoot() / "anim";
  return dir;
}

// Keyed by the name given to Load. A null value means that loading was tried and failed, which is
// different from having no entry.
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
  return cache;
}

std::optional<float> ToFloat(std::string_view s) {
  if (s.empty()) return std::nullopt;
  // strtof needs a terminated text, which a view does not promise, hence the copy.
  std::string str(s);
  char* end = nullptr;
  float v = std::strtof(str.c_str(), &end);
  // The whole word must be used up, so "1.5s" fails. The finite test turns away "inf", "nan" and
  // numbers too large for a float, such as "1e99".
  if (end != str.c_str() + str.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> ToInt(std::string_view s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Refuses leftovers and overflow alike: "3.0" stops at the point, and a number beyond int sets
  // `ec`. An empty text also sets it.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// Splits on blanks; a double-quoted part keeps its blanks (the quotes are dropped).
std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> out;
  std::string cur;
  // `any` records that a word has begun even if it is still empty, so "" in quotes counts as a
  // word. Quotes may also open in mid-word: string="two words" becomes the one word string=two
  // words.
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  // The last word has no blank after it. An unclosed quote also ends here, with the rest of the
  // line in its word.
  if (any) out.push_back(cur);
  return out;
}

// Transition lines: words, and the operators -> == != > < ! as tokens of their own.
std::vector<std::string> SplitTransition(std::string_view line) {
  // Blanks around operators are optional: "Idle->Run when speed>0.5" gives Idle, ->, Run, when,
  // speed, >, 0.5. A lone '=' stays in its word, which keeps "exit=0.9" whole, and so does the
  // minus of "-1".
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    if (!cur.empty()) out.push_back(cur);
    cur.clear();
  };
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    char next = i + 1 < line.size() ? line[i + 1] : '\0';
    // The two-character operators are tested before the single ones; otherwise "hp!=3" would split
    // into hp, ! and =3.
    if (c == ' ' || c == '\t') {
      flush();
    } else if ((c == '-' && next == '>') || (c == '=' && next == '=') || (c == '!' && next == '=')) {
      flush();
      out.push_back(std::string{c, next});
      ++i;
    } else if (c == '>' || c == '<' || c == '!') {
      flush();
      out.push_back(std::string(1, c));
    } else {
      cur += c;
    }
  }
  flush();
  return out;
}

// "key=value" -> (key, value); no '=' -> (word, "").
std::pair<std::string, std::string> KeyValue(const std::string& word) {
  // Only the first '=' splits, so "string=a=b" has the value "a=b". "loop" and "loop=" both give
  // an empty value and look the same to the callers.
  auto eq = word.find('=');
  if (eq == std::string::npos) return {word, ""};
  return {word.substr(0, eq), word.substr(eq + 1)};
}

std::string_view StripComment(std::string_view line) {
  // A '#' inside quotes is text, not a comment. The result is a view into the caller's line and
  // lasts only as long as that line is unchanged.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

}  // namespace

// Builds one controller from one text. c_ and defaultIndex_ are not reset, so each instance serves
// a single Run.
class ControllerParser {
 public:
  ControllerParser(std::string source) : source_(std::move(source)) {
    c_ = std::make_shared<AnimatorController>();
    // The name until a `controller` line replaces it: "Enemy.controller" gives "Enemy".
    std::string stem = std::filesystem::path(source_).stem().string();
    c_->name_ = stem.empty() ? source_ : stem;
  }

  std::shared_ptr<const AnimatorController> Run(std::string_view text) {
    struct Line {
      int number;
      std::string text;
    };
    std::vector<Line> params, states, rest;
    std::istringstream in{std::string(text)};
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
      // Counted before blank lines are skipped, so that messages give the line as an editor shows
      // it.
      ++number;
      // getline leaves the '\r' of a Windows line ending; it would stick to the last word and make
      // "loop" an unknown setting.
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      std::string_view body = StripComment(raw);
      auto words = SplitWords(body);
      // Also guarantees that Statement finds a first word in each stored line.
      if (words.empty()) continue;
      const std::string& kw = words[0];
      if (kw == "controller" || kw == "param") {
        // Stored as a copy, since `body` points into `raw`, which the next getline overwrites.
        params.push_back({number, std::string(body)});
      } else if (kw == "state") {
        states.push_back({number, std::string(body)});
      } else if (kw == "event" || kw == "frames" || kw == "transition") {
        rest.push_back({number, std::string(body)});
      } else {
        Bad(number, "unknown statement '" + kw + "'");
      }
    }
    // Parameters, then states, then the rest, so that any line may name what another defines.
    for (const auto* group : {&params, &states, &rest})
      for (const Line& l : *group) Statement(l.number, l.text);

    // Also reached when there were state lines but each of them was rejected.
    if (c_->states_.empty()) {
      LogError("anim: {} has no state; controller not loaded", source_);
      return nullptr;
    }
    // With no state marked as default, defaultState_ keeps its initial value.
    if (defaultIndex_ >= 0) c_->defaultState_ = defaultIndex_;
    for (AnimatorState& s : c_->states_)
      std::stable_sort(s.events.begin(), s.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // Animator::TryTransition takes the first transition that fits, so this order is the priority:
    // any-state ones ahead, file order kept within both groups.
    std::stable_partition(c_->transitions_.begin(), c_->transitions_.end(),
                          [](const AnimatorTransition& t) { return t.from == AnimatorController::kAnyState; });
    return c_;
  }

 private:
  // Returns void so that a statement method can write `return Bad(...)`: the reason is logged and
  // the method leaves before it stores anything.
  void Bad(int line, const std::string& why) {
    LogWarn("anim: {} line {}: {}; line skipped", source_, line, why);
  }

  void Statement(int line, const std::string& text) {
    auto w = SplitWords(text);
    const std::string& kw = w[0];
    if (kw == "controller") {
      if (w.size() != 2) return Bad(line, "expected 'controller <name>'");
      c_->name_ = w[1];
    } else if (kw == "param") {
      Param(line, w);
    } else if (kw == "state") {
      State(line, w);
    } else if (kw == "event") {
      Event(line, w);
    } else if (kw == "frames") {
      Frames(line, w);
    } else if (kw == "transition") {
      // Transitions are split again from the raw text, because SplitWords would leave "a->b" in
      // one piece.
      Transition(line, SplitTransition(text));
    }
  }

  // The parameter is appended only at the end, so a bad default leaves nothing behind. Its
  // position becomes the index that conditions, speedParam and the Animator's values use.
  void Param(int line, const std::vector<std::string>& w) {
    if (w.size() < 3 || w.size() > 4) return Bad(line, "expected 'param <name> int|float|bool|trigger [default]'");
    // The first definition stays in force; the later line is the one dropped.
    if (c_->FindParameter(w[1]) >= 0) return Bad(line, "parameter '" + w[1] + "' defined twice");
    AnimatorControllerParameter p;
    p.name = w[1];
    const std::string& type = w[2];
    std::string def = w.size() == 4 ? w[3] : "";
    if (type == "int") {
      p.type = AnimatorControllerParameterType::Int;
      if (!def.empty()) {
        auto v = ToInt(def);
        if (!v) return Bad(line, "'" + def + "' is not an integer");
        p.defaultInt = *v;
      }
    } else if (type == "float") {
      p.type = AnimatorControllerParameterType::Float;
      if (!def.empty()) {
        auto v = ToFloat(def);
        if (!v) return Bad(line, "'" + def + "' is not a number");
        p.defaultFloat = *v;
      }
    } else if (type == "bool") {
      p.type = AnimatorControllerParameterType::Bool;
      if (!def.empty()) {
        if (def != "true" && def != "false") return Bad(line, "'" + def + "' is not true or false");
        p.defaultBool = def == "true";
      }
    } else if (type == "trigger") {
      p.type = AnimatorControllerParameterType::Trigger;
      if (!def.empty()) return Bad(line, "a trigger takes no default");
    } else {
      return Bad(line, "unknown parameter type '" + type + "'");
    }
    c_->parameters_.push_back(std::move(p));
  }

  void State(int line, const std::vector<std::string>& w) {
    if (w.size() < 2) return Bad(line, "expected 'state <name> length=<seconds> ...'");
    // Transition reads this word before looking for a state of that name, so such a state could
    // never be the source of a transition.
    if (w[1] == "Any") return Bad(line, "'Any' is reserved for any-state transitions");
    if (c_->FindState(w[1]) >= 0) return Bad(line, "state '" + w[1] + "' defined twice");
    AnimatorState s;
    s.name = w[1];
    // The clip is called like the state unless a clip= setting says otherwise.
    s.clip = w[1];
    bool hasLength = false, isDefault = false;
    for (size_t i = 2; i < w.size(); ++i) {
      auto [k, v] = KeyValue(w[i]);
      if (k == "loop" && v.empty()) {
        s.loop = true;
      } else if (k == "default" && v.empty()) {
        isDefault = true;
      } else if (k == "length") {
        auto f = ToFloat(v);
        // Zero must be kept out because the Animator divides by the length for normalised time and
        // for counting loops.
        if (!f || *f <= 0) return Bad(line, "length must be a number of seconds above 0");
        s.length = *f;
        hasLength = true;
      } else if (k == "speed") {
        auto f = ToFloat(v);
        if (!f || *f < 0) return Bad(line, "speed must be a number of at least 0");
        s.speed = *f;
      } else if (k == "speedParam") {
        // Can be resolved already, as all param lines were handled before the first state. Only
        // floats are accepted, because Animator::Advance multiplies by the float value.
        int p = c_->FindParameter(v);
        if (p < 0 || c_->parameters_[p].type != AnimatorControllerParameterType::Float)
          return Bad(line, "speedParam '" + v + "' is not a float parameter");
        s.speedParameter = p;
      } else if (k == "clip" && !v.empty()) {
        s.clip = v;
      } else {
        return Bad(line, "unknown state setting '" + w[i] + "'");
      }
    }
    if (!hasLength) return Bad(line, "state '" + s.name + "' has no length");
    // Done after all checks, so a rejected line cannot claim the default. The size before
    // push_back is the index this state is about to get: 2 for the third state.
    if (isDefault) {
      if (defaultIndex_ >= 0)
        LogWarn("anim: {} line {}: a second default state '{}'; the first one is kept", source_, line, s.name);
      else
        defaultIndex_ = static_cast<int>(c_->states_.size());
    }
    c_->states_.push_back(std::move(s));
  }

  void Event(int line, const std::vector<std::string>& w) {
    if (w.size() < 4) return Bad(line, "expected 'event <state> <seconds> <method> [int=] [float=] [string=]'");
    int si = c_->FindState(w[1]);
    if (si < 0) return Bad(line, "unknown state '" + w[1] + "'");
    // The reference stays valid because states_ no longer grows once the event lines are being
    // handled.
    AnimatorState& s = c_->states_[si];
    auto t = ToFloat(w[2]);
    // Both ends are allowed: in a 1 s clip an event may sit at 0 or at exactly 1.
    if (!t || *t < 0 || *t > s.length)
      return Bad(line, "event time '" + w[2] + "' is not within the clip (0 to " + fmt::format("{}", s.length) + " s)");
    AnimationEvent e;
    e.time = *t;
    e.functionName = w[3];
    for (size_t i = 4; i < w.size(); ++i) {
      auto [k, v] = KeyValue(w[i]);
      if (k == "int") {
        auto n = ToInt(v);
        if (!n) return Bad(line, "'" + v + "' is not an integer");
        e.intParameter = *n;
      } else if (k == "float") {
        auto f = ToFloat(v);
        if (!f) return Bad(line, "'" + v + "' is not a number");
        e.floatParameter = *f;
      } else if (k == "string") {
        e.stringParameter = v;
      } else {
        return Bad(line, "unknown event argument '" + w[i] + "'");
      }
    }
    s.events.push_back(std::move(e));
  }

  void Frames(int line, const std::vector<std::string>& w) {
    // Five words mean at least one sprite name, which Animator::UpdateFrame relies on when it
    // divides by the number of names.
    if (w.size() < 5) return Bad(line, "expected 'frames <state> <folder> fps=<n> <sprite> ...'");
    int si = c_->FindState(w[1]);
    if (si < 0) return Bad(line, "unknown state '" + w[1] + "'");
    auto [k, v] = KeyValue(w[3]);
    auto fps = ToFloat(v);
    if (k != "fps" || !fps || *fps <= 0) return Bad(line, "expected fps=<frames per second above 0>");
    SpriteSequence seq;
    seq.folder = w[2];
    seq.fps = *fps;
    seq.names.assign(w.begin() + 4, w.end());
    // Assigned, not appended: a second frames line for the same state replaces the first.
    c_->states_[si].frames = std::move(seq);
  }

  void Transition(int line, const std::vector<std::string>& t) {
    // transition <from> -> <to> [exit=<t>] [self] [when <cond> {and <cond>}]
    if (t.size() < 4 || t[2] != "->") return Bad(line, "expected 'transition <from|Any> -> <to> ...'");
    AnimatorTransition tr;
    tr.line = line;
    if (t[1] == "Any") {
      tr.from = AnimatorController::kAnyState;
    } else {
      tr.from = c_->FindState(t[1]);
      if (tr.from < 0) return Bad(line, "unknown state '" + t[1] + "'");
    }
    tr.to = c_->FindState(t[3]);
    if (tr.to < 0) return Bad(line, "unknown state '" + t[3] + "'");
    size_t i = 4;
    // Settings stand between the target state and "when"; a word found here that is neither exit=
    // nor self drops the line.
    for (; i < t.size() && t[i] != "when"; ++i) {
      auto [k, v] = KeyValue(t[i]);
      if (k == "exit") {
        auto f = ToFloat(v);
        // Values above 1 are meaningful, because clip time is not wrapped: exit=2.5 on a looping 1
        // s clip is met after two and a half loops.
        if (!f || *f < 0) return Bad(line, "exit must be a normalised time of at least 0");
        tr.hasExitTime = true;
        tr.exitTime = *f;
      } else if (k == "self" && v.empty()) {
        tr.canTransitionToSelf = true;
      } else {
        return Bad(line, "unknown transition setting '" + t[i] + "'");
      }
    }
    if (i < t.size()) {
      ++i;  // "when"
      while (true) {
        std::vector<std::string> cond;
        // Collects the words up to the next "and". A bare "when" or a trailing "and" leaves `cond`
        // empty, which Condition refuses, and the whole line is dropped.
        for (; i < t.size() && t[i] != "and"; ++i) cond.push_back(t[i]);
        std::string why;
        auto c = Condition(cond, why);
        if (!c) return Bad(line, why);
        tr.conditions.push_back(*c);
        if (i >= t.size()) break;
        ++i;  // "and"
      }
    }
    // With nothing to test, the transition would be taken on the first Advance that reaches it.
    if (tr.conditions.empty() && !tr.hasExitTime) return Bad(line, "a transition needs a condition or an exit time");
    c_->transitions_.push_back(std::move(tr));
  }

  // Accepts three forms: `name`, `!name` and `name op value`. On failure it returns nothing and
  // puts the reason in `why` for the caller to log.
  std::optional<AnimatorCondition> Condition(const std::vector<std::string>& c, std::string& why) {
    using T = AnimatorControllerParameterType;
    using M = AnimatorConditionMode;
    if (c.empty()) {
      why = "empty condition";
      return std::nullopt;
    }
    bool negated = c[0] == "!";
    size_t nameAt = negated ? 1 : 0;
    if (nameAt >= c.size()) {
      why = "'!' without a parameter";
      return std::nullopt;
    }
    int p = c_->FindParameter(c[nameAt]);
    if (p < 0) {
      why = "unknown parameter '" + c[nameAt] + "' in condition";
      return std::nullopt;
    }
    const AnimatorControllerParameter& param = c_->parameters_[p];
    AnimatorCondition out;
    out.parameter = p;
    std::string text;
    for (const auto& s : c) text += (text.empty() ? "" : " ") + s;

    // The bare form fits bools and plain triggers. Ints and floats need a comparison, and a
    // trigger gets this far only when negated, so its message replaces the general one.
    if (c.size() == nameAt + 1) {  // bare name or !name
      if (param.type == T::Trigger && !negated) {
        out.mode = M::If;
        return out;
      }
      if (param.type == T::Bool) {
        out.mode = negated ? M::IfNot : M::If;
        return out;
      }
      why = "condition '" + text + "' needs a comparison for a " +
            (param.type == T::Int ? std::string("int") : std::string("float")) + " parameter";
      if (param.type == T::Trigger) why = "a trigger cannot be negated";
      return std::nullopt;
    }
    // '!' goes with the bare form only, so "!open == true" is refused, as is any comparison that
    // is not exactly three words.
    if (negated || c.size() != 3) {
      why = "cannot read condition '" + text + "'";
      return std::nullopt;
    }
    const std::string& op = c[1];
    const std::string& value = c[2];
    // A `break` inside a case means the operator or value does not suit the type and leads to the
    // shared message below; success returns directly.
    switch (param.type) {
      case T::Int: {
        auto n = ToInt(value);
        if (!n) break;
        out.threshold = static_cast<float>(*n);
        if (op == "==") out.mode = M::Equals;
        else if (op == "!=") out.mode = M::NotEqual;
        else if (op == ">") out.mode = M::Greater;
        else if (op == "<") out.mode = M::Less;
        else break;
        return out;
      }
      case T::Float: {
        auto f = ToFloat(value);
        // Floats have only > and <; the equality operators are refused for them.
        if (!f || (op != ">" && op != "<")) break;
        out.threshold = *f;
        out.mode = op == ">" ? M::Greater : M::Less;
        return out;
      }
      case T::Bool: {
        if ((value != "true" && value != "false") || (op != "==" && op != "!=")) break;
        // Two negatives cancel: "open != false" compares false with false and gives If, while
        // "open == false" compares false with true and gives IfNot.
        bool want = (value == "true") == (op == "==");
        out.mode = want ? M::If : M::IfNot;
        return out;
      }
      case T::Trigger:
        break;
    }
    why = "condition '" + text + "' does not fit the parameter's type";
    return std::nullopt;
  }

  std::string source_;
  std::shared_ptr<AnimatorController> c_;
  // -1 until a state line marked default is accepted; the first such state keeps it.
  int defaultIndex_ = -1;
};

// An exact, case-sensitive match. The parser refuses duplicate names, so at most one state fits;
// -1 means none does.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Does not touch the cache. `source` appears in the messages and supplies the fallback name.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, const std::string& source) {
  return ControllerParser(source).Run(text);
}

// Null comes back for a file that cannot be opened and for one without a usable state. Later
// changes to a file are not seen until the cache is cleared.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::filesystem::path path = DirectorySetting() / (name + ".controller");
  std::shared_ptr<const AnimatorController> c;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogError("anim: no controller '{}' (looked for {})", name, path.string());
  } else {
    std::stringstream text;
    text << in.rdbuf();
    // The file name serves as the source, so its stem becomes the controller's default name.
    c = Parse(text.str(), path.filename().string());
  }
  cache[name] = c;  // a missing controller is reported once
  return c;
}

void AnimatorController::SetDirectory(const std::filesystem::path& dir) {
  DirectorySetting() = dir;
  // Cache keys hold no directory, so old entries would otherwise answer for files in the new one.
  ClearCache();
}

std::filesystem::path AnimatorController::Directory() { return DirectorySetting(); }

// Drops only the cache's own references; an Animator keeps its controller alive through its
// shared_ptr.
void AnimatorController::ClearCache() { Cache().clear(); }

}  // namespace engine
