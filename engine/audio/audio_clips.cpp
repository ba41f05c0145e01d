/*
 * Turns manifest rows into clips synthesised from waves, noise and envelopes. A lookup loads the
 * manifest if needed, then Build reads the row's parameters into a Score of timed voices and
 * mixed-in clips and wraps it in a deferred clip whose length is already known. The samples are
 * rendered from that Score when first read. Rows, built clips and reported names sit in one shared
 * Library without a lock, so lookups and resets need to be kept to one thread at a time.
 */
#include "engine/audio/audio_clips.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/data_root.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {

constexpr double kRate = AudioClips::kSampleRate;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kFadeOut = 0.004;  // every voice ends with this ramp to silence, against clicks

struct Row {
  std::string recipe;
  std::string params;
  int line = 0;
};

struct Library {
  bool loaded = false;
  std::filesystem::path path = DataRoot() / "audio" / "manifest.csv";
  // File order, kept apart because the map sorts by name.
  std::vector<std::string> order;
  std::map<std::string, Row> rows;
  std::map<std::string, std::shared_ptr<AudioClip>> made;
  std::set<std::string> reported;  // names already logged as missing or broken
};

Library& Lib() {
  static Library lib;
  return lib;
}

std::string Trim(std::string s) {
  // A carriage return counts as blank, so a manifest with CRLF line ends reads the same.
  size_t a = s.find_first_not_of(" \t\r");
  size_t b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

void LoadManifest() {
  Library& lib = Lib();
  if (lib.loaded) return;
  // Set before the file is opened, so a missing manifest is logged once and not looked for again
  // until the Library is reset.
  lib.loaded = true;
  std::ifstream in(lib.path);
  if (!in) {
    LogError("audio: no clip manifest at {}", lib.path.string());
    return;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    size_t c1 = line.find(',');
    // Only the first two commas split a row; later ones stay in the parameters. With a single
    // comma the rest is the recipe and the parameters are empty.
    size_t c2 = c1 == std::string::npos ? std::string::npos : line.find(',', c1 + 1);
    if (c1 == std::string::npos) {
      LogWarn("audio: manifest line {}: expected 'name,recipe,parameters'; row skipped", number);
      continue;
    }
    std::string name = Trim(line.substr(0, c1));
    std::string recipe = Trim(line.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1));
    std::string params = c2 == std::string::npos ? std::string() : Trim(line.substr(c2 + 1));
    if (number == 1 && name == "name") continue;  // header
    // Has to match the branches in Build: a recipe listed here without a branch there leaves the
    // score at size 0 and gives no clip.
    static const std::set<std::string> recipes = {"tone", "notes", "layer", "music"};
    if (name.empty() || !recipes.count(recipe)) {
      LogWarn("audio: manifest line {}: unknown recipe '{}' for '{}'; row skipped", number, recipe, name);
      continue;
    }
    if (lib.rows.count(name)) {
      LogWarn("audio: manifest line {}: clip '{}' listed twice; the first row is kept", number, name);
      continue;
    }
    lib.rows[name] = Row{recipe, params, number};
    lib.order.push_back(name);
  }
}

// ---------------------------------------------------------------- parameters

class Params {
 public:
  // Splits text such as "freq=A4; dur=0.3" at ';' and each item at its first '='. A key given
  // twice keeps the last value.
  Params(const std::string& clip, const std::string& text) : clip_(clip) {
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ';')) {
      item = Trim(item);
      if (item.empty()) continue;
      size_t eq = item.find('=');
      if (eq == std::string::npos) {
        Bad("'" + item + "' is not key=value");
        continue;
      }
      kv_[Trim(item.substr(0, eq))] = Trim(item.substr(eq + 1));
    }
  }
  // Reports the keys that were never asked for through Str. A recipe therefore has to read each
  // key it accepts before this object dies, even if the value turns out not to matter.
  ~Params() {
    for (const auto& [k, v] : kv_)
      if (!used_.count(k)) Bad("unknown parameter '" + k + "'");
  }
  Params(const Params&) = delete;
  Params& operator=(const Params&) = delete;

  std::string Str(const std::string& key, const std::string& def = "") {
    used_.insert(key);
    auto it = kv_.find(key);
    return it == kv_.end() ? def : it->second;
  }
  double Num(const std::string& key, double def) {
    std::string s = Str(key);
    if (s.empty()) return def;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The whole text has to be a finite number: "0.5s" stops at the 's' and falls back to the
    // default.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) {
      Bad(key + "='" + s + "' is not a number; " + fmt::format("{}", def) + " used");
      return def;
    }
    return v;
  }
  // Seconds: from 0 to a minute.
  double Time(const std::string& key, double def) { return std::clamp(Num(key, def), 0.0, 60.0); }
  double Freq(const std::string& key, double def);
  void Bad(const std::string& why) const { LogWarn("audio: clip '{}': {}", clip_, why); }
  const std::string& clip() const { return clip_; }

 private:
  std::string clip_;
  std::map<std::string, std::string> kv_;
  std::set<std::string> used_;
};

// "A4", "C#5", "Bb3" -> MIDI note number.
std::optional<int> NoteNumber(const std::string& s) {
  if (s.size() < 2) return std::nullopt;
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char l = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  if (l < 'A' || l > 'G') return std::nullopt;
  // Counted from the C of the written octave, so Cb4 is 60 - 1 = 59, the same note as B3.
  int semis = base[l - 'A'];
  size_t i = 1;
  if (s[i] == '#') {
    ++semis;
    ++i;
  } else if (s[i] == 'b') {
    --semis;
    ++i;
  }
  if (i >= s.size()) return std::nullopt;
  char* end = nullptr;
  long octave = std::strtol(s.c_str() + i, &end, 10);
  if (end != s.c_str() + s.size() || octave < 0 || octave > 9) return std::nullopt;
  // A4 gives 12 * 5 + 9 = 69, the note that MidiHz puts at 440 Hz.
  return static_cast<int>(12 * (octave + 1) + semis);
}

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Tries a note name first, then a plain number; "440" is no note because it does not start with a
// letter. Zero and negative values give the default, as Render needs a positive pitch for its
// glide ratio.
double Params::Freq(const std::string& key, double def) {
  std::string s = Str(key);
  if (s.empty()) return def;
  if (auto n = NoteNumber(s)) return MidiHz(*n);
  double v = Num(key, def);
  return v > 0 ? v : def;
}

// ---------------------------------------------------------------- voices

enum class Wave { Sine, Square, Triangle, Saw, Noise };

std::optional<Wave> ParseWave(const std::string& s) {
  if (s == "sine") return Wave::Sine;
  if (s == "square") return Wave::Square;
  if (s == "triangle") return Wave::Triangle;
  if (s == "saw") return Wave::Saw;
  if (s == "noise") return Wave::Noise;
  return std::nullopt;
}

Wave WaveParam(Params& p, const std::string& key, Wave def) {
  std::string s = p.Str(key);
  if (s.empty()) return def;
  if (auto w = ParseWave(s)) return *w;
  p.Bad(key + "='" + s + "' is not sine, square, triangle, saw or noise");
  return def;
}

// A small deterministic noise source, seeded by the clip's name.
class Noise {
 public:
  // Mixes each byte of the name into the state, so a clip gets the same noise on every run.
  explicit Noise(const std::string& seed) {
    for (char c : seed) state_ = (state_ ^ static_cast<unsigned char>(c)) * 16777619u;
    // The shifts in Next would leave a zero state at zero for good.
    if (state_ == 0) state_ = 1;
  }
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 4294967295.0 * 2.0 - 1.0);
  }

 private:
  uint32_t state_ = 2166136261u;
};

struct Voice {
  Wave wave = Wave::Sine;
  double f0 = 440, f1 = 440;  // glide from f0 to f1 over the duration
  double dur = 0.1;
  double attack = 0.005;
  double decay = 1e9;  // time constant of the fall after the attack
  double noise = 0;    // share of white noise
  double lowpass = 0, lowpassTo = 0;  // Hz; 0 = none
  double gain = 1;
};

// Adds a voice into `out` from sample `start`; with `wrap`, samples past the end go to the start.
void Render(std::vector<float>& out, double startSeconds, const Voice& v, Noise& noise, bool wrap) {
  const long n = static_cast<long>(v.dur * kRate);
  const long start = static_cast<long>(std::lround(startSeconds * kRate));
  const long size = static_cast<long>(out.size());
  // Also keeps the 1.0 / n below from dividing by zero.
  if (n <= 0 || size == 0) return;
  // At least one sample long, so even an attack of 0 starts from silence.
  const double attack = std::max(v.attack, 1.0 / kRate);
  const double fall = std::exp(-1.0 / (std::max(v.decay, 1e-4) * kRate));  // envelope factor per sample
  // A constant factor makes the glide even to the ear: from 120 to 40 Hz it passes about 69 Hz
  // halfway, not 80.
  const double glide = std::pow(v.f1 / v.f0, 1.0 / n);                      // pitch factor per sample
  // The cutoff moves only when both ends are set; otherwise the factor 1 holds it still.
  const double sweep = v.lowpass > 0 && v.lowpassTo > 0 ? std::pow(v.lowpassTo / v.lowpass, 1.0 / n) : 1.0;
  double f = v.f0, fc = v.lowpass, a = 0;
  double phase = 0, lp = 0, decayed = 1;
  for (long i = 0; i < n; ++i) {
    long at = start + i;
    if (at >= size) {
      if (!wrap) break;
      // Carries a tail that runs past the end back to the start, where it is heard when the clip
      // loops.
      at %= size;
    }
    const double t = i / kRate;
    phase += f / kRate;
    f *= glide;
    if (phase >= 1) phase -= std::floor(phase);
    double s = 0;
    switch (v.wave) {
      case Wave::Sine: s = std::sin(kTwoPi * phase); break;
      case Wave::Square: s = phase < 0.5 ? 0.6 : -0.6; break;  // squares are loud: level them with the others
      case Wave::Triangle: s = 1 - 4 * std::fabs(phase - 0.5); break;
      case Wave::Saw: s = (2 * phase - 1) * 0.7; break;
      case Wave::Noise: s = noise.Next(); break;
    }
    // Each draw advances the source shared by all the clip's strokes, so a change to one noisy
    // voice also changes the noise in those after it.
    if (v.noise > 0) s = s * (1 - v.noise) + noise.Next() * v.noise;
    if (v.lowpass > 0) {
      // Worked out on every 16th sample to save an exp for each one; the cap keeps the cutoff
      // below half the sample rate.
      if ((i & 15) == 0) a = 1 - std::exp(-kTwoPi * std::min(fc, kRate * 0.45) / kRate);  // the cutoff moves slowly
      fc *= sweep;
      // One-pole filter: the output moves by the fraction a towards the input, so a lower cutoff
      // follows more slowly and sounds duller.
      lp += a * (s - lp);
      s = lp;
    }
    double env = 1;
    if (t < attack) {
      env = t / attack;
    } else {
      env = decayed;
      // Falls only once the attack is over, so the decay starts from full level however long the
      // attack was.
      decayed *= fall;
    }
    // A voice shorter than the ramp never reaches full level: with dur 0.002 this factor starts at
    // 0.5.
    env *= std::min(1.0, (v.dur - t) / kFadeOut);
    out[at] += static_cast<float>(s * env * v.gain);
  }
}

Voice VoiceParams(Params& p, Wave defWave, double defDur) {
  Voice v;
  v.wave = WaveParam(p, "wave", defWave);
  v.dur = p.Time("dur", defDur);
  v.attack = p.Time("attack", 0.005);
  v.decay = p.Time("decay", 1e9);
  v.noise = std::clamp(p.Num("noise", 0), 0.0, 1.0);
  v.lowpass = p.Num("lowpass", 0);
  v.lowpassTo = p.Num("lowpassTo", 0);
  if (v.lowpass < 0) v.lowpass = 0;
  if (v.lowpassTo < 0) v.lowpassTo = 0;
  return v;
}

void Level(std::vector<float>& s, double peak) {
  float top = 0;
  for (float x : s) top = std::max(top, std::fabs(x));
  if (top <= 0) return;
  const float k = static_cast<float>(std::clamp(peak, 0.0, 1.0) / top);
  for (float& x : s) x *= k;
}

// ---------------------------------------------------------------- recipes

// What a recipe plays, read from its parameters: voices at their times and other clips mixed in.
// Reading it is cheap and logs what is wrong with the row; rendering it (the samples) is the cost,
// and waits until the clip's samples are first asked for.
struct Score {
  struct Stroke {
    double at;
    Voice voice;
    bool wrap;
  };
  struct Part {
    std::shared_ptr<AudioClip> clip;
    size_t start;
    double gain;
  };
  // Set while the row is read, because the clip has to give its length before its samples exist.
  size_t size = 0;  // samples
  std::vector<Stroke> strokes;  // in this order: the noise source runs through them
  std::vector<Part> parts;
  double peak = 0.7;

  void Add(double at, const Voice& v, bool wrap) { strokes.push_back({at, v, wrap}); }

  // Reading a part's samples runs that part's own maker first if it has not run. Parts arrive
  // already levelled to their own peak; their gains apply on top of that, and the finished mix is
  // levelled again.
  std::vector<float> Render(const std::string& seed) const {
    std::vector<float> out(size);
    Noise noise(seed);
    for (const Stroke& s : strokes) engine::Render(out, s.at, s.voice, noise, s.wrap);
    for (const Part& p : parts) {
      const auto& s = p.clip->sampleData();
      for (size_t i = 0; i < s.size() && p.start + i < out.size(); ++i)
        out[p.start + i] += static_cast<float>(s[i] * p.gain);
    }
    Level(out, peak);
    return out;
  }
};

void Tone(Params& p, Score& out) {
  Voice v = VoiceParams(p, Wave::Sine, 0.2);
  v.f0 = p.Freq("freq", 440);
  v.f1 = p.Freq("to", v.f0);
  // Cut to whole samples just as Render does it, so the voice fills the clip exactly.
  out.size = static_cast<size_t>(v.dur * kRate);
  out.Add(0, v, false);
}

// Lays tokens such as "C4+E4:0.5" and the rest "R:0.25" end to end in time; each note's own
// duration replaces the one in the base voice.
void Notes(Params& p, Score& out) {
  Voice base = VoiceParams(p, Wave::Square, 0);
  const double ring = p.Time("ring", 0);
  struct Hit {
    double at, dur;
    std::vector<int> notes;
  };
  std::vector<Hit> hits;
  double t = 0, end = 0;
  std::stringstream ss(p.Str("notes"));
  std::string tok;
  while (ss >> tok) {
    size_t colon = tok.rfind(':');
    double step = 0;
    if (colon != std::string::npos) {
      char* e = nullptr;
      std::string d = tok.substr(colon + 1);
      step = std::strtod(d.c_str(), &e);
      // Treats a bad duration like a missing colon, so both end in the message below. The negated
      // test also turns away NaN.
      if (e != d.c_str() + d.size() || !(step > 0)) colon = std::string::npos;
    }
    if (colon == std::string::npos) {
      p.Bad("note '" + tok + "' is not note:seconds; skipped");
      continue;
    }
    std::string what = tok.substr(0, colon);
    if (what != "R") {
      // A ring longer than the step lets notes overlap without moving the next start: with ring=1,
      // "C4:0.2 E4:0.2" sounds from 0 to 1 s and from 0.2 to 1.2 s, so the clip lasts 1.2 s.
      Hit h{t, std::max(step, ring), {}};
      std::stringstream cs(what);
      std::string one;
      while (std::getline(cs, one, '+')) {
        if (auto n = NoteNumber(one)) {
          h.notes.push_back(*n);
        } else {
          p.Bad("'" + one + "' is not a note; skipped");
        }
      }
      end = std::max(end, t + h.dur);
      hits.push_back(std::move(h));
    }
    t += step;
    // Covers rests too, so a closing R adds silence to the clip.
    end = std::max(end, t);
  }
  if (hits.empty()) p.Bad("no notes");
  out.size = static_cast<size_t>(end * kRate);
  for (const Hit& h : hits)
    for (int n : h.notes) {
      Voice v = base;
      v.f0 = v.f1 = MidiHz(n);
      v.dur = h.dur;
      // Keeps a chord about as loud as a single note: three notes get about 0.577 each.
      v.gain = 1.0 / std::sqrt(static_cast<double>(h.notes.size()));
      out.Add(h.at, v, false);
    }
}

void Layer(Params& p, Score& out) {
  std::stringstream ss(p.Str("parts"));
  std::string tok;
  while (ss >> tok) {
    std::string name = tok;
    double gain = 1, offset = 0;
    if (size_t at = name.find('@'); at != std::string::npos) {
      offset = std::max(0.0, std::atof(name.c_str() + at + 1));
      name.resize(at);
    }
    if (size_t star = name.find('*'); star != std::string::npos) {
      gain = std::atof(name.c_str() + star + 1);
      name.resize(star);
    }
    // Catches only a clip that names itself; longer loops are ended by the depth limit in Build.
    if (name == p.clip()) {
      p.Bad("a layer cannot hold itself");
      continue;
    }
    auto part = AudioClips::Get(name);
    if (!part) continue;  // Get has logged it
    const size_t start = static_cast<size_t>(std::lround(offset * kRate));
    const size_t n = static_cast<size_t>(part->samples());
    out.size = std::max(out.size, start + n);
    out.parts.push_back({part, start, gain});
  }
  if (out.size == 0) p.Bad("no parts");
}

struct Chord {
  int root = 0;  // semitones above C
  bool minor = false;
};

std::optional<Chord> ParseChord(const std::string& s) {
  if (s.empty()) return std::nullopt;
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};
  char l = s[0];
  if (l < 'A' || l > 'G') return std::nullopt;
  Chord c;
  c.root = base[l - 'A'];
  size_t i = 1;
  if (i < s.size() && (s[i] == '#' || s[i] == 'b')) c.root += s[i++] == '#' ? 1 : -1;
  if (i < s.size() && s[i] == 'm') {
    c.minor = true;
    ++i;
  }
  // Anything after the optional 'm' refuses the chord, so "Am7" is not taken for Am.
  if (i != s.size()) return std::nullopt;
  // Brings Cb from -1 to 11 and B# from 12 to 0.
  c.root = (c.root + 12) % 12;
  return c;
}

// Indexes above 2 repeat the triad an octave higher each time: for Am, index 4 is 9 + 3 + 12 = 24.
int ChordTone(const Chord& c, int index) {
  const int triad[] = {0, c.minor ? 3 : 4, 7};
  return c.root + triad[index % 3] + 12 * (index / 3);
}

// A pattern: bars separated by '|', steps separated by blanks.
std::vector<std::vector<std::string>> Pattern(const std::string& text) {
  std::vector<std::vector<std::string>> bars;
  std::stringstream ss(text);
  std::string bar;
  while (std::getline(ss, bar, '|')) {
    std::stringstream bs(bar);
    std::vector<std::string> steps;
    std::string s;
    while (bs >> s) steps.push_back(s);
    // An empty bar is dropped and does not count as silence; a silent bar needs at least one '.'.
    if (!steps.empty()) bars.push_back(std::move(steps));
  }
  return bars;
}

void Music(Params& p, Score& out) {
  const double bpm = std::clamp(p.Num("bpm", 100), 30.0, 300.0);
  const int steps = std::clamp(static_cast<int>(p.Num("steps", 8)), 1, 32);
  // Each chord fills one bar of four beats. At bpm=100 with steps=8 a bar lasts 2.4 s and a step
  // 0.3 s.
  const double bar = 4 * 60.0 / bpm;
  const double step = bar / steps;
  std::vector<Chord> chords;
  {
    std::stringstream ss(p.Str("chords", "C"));
    std::string c;
    while (ss >> c) {
      if (auto ch = ParseChord(c)) {
        chords.push_back(*ch);
      } else {
        p.Bad("chord '" + c + "' is not like C, Am, F#, Bbm; skipped");
      }
    }
    // Keeps at least one bar, C major, when every chord was refused.
    if (chords.empty()) chords.push_back(Chord{});
    // At the lowest tempo, 30 bpm, a bar lasts 8 s, so this holds a clip to 512 s.
    if (chords.size() > 64) {
      p.Bad("more than 64 bars; the rest dropped");
      chords.resize(64);
    }
  }
  const double total = bar * static_cast<double>(chords.size());
  out.size = static_cast<size_t>(std::lround(total * kRate));

  // A melodic part: chord tones by step, '-' holds the last note, '.' rests.
  auto part = [&](const std::string& key, Wave defWave, int defOctave, double defGain, double defDecay) {
    auto bars = Pattern(p.Str(key));
    Voice v;
    v.wave = WaveParam(p, key + "Wave", defWave);
    const int octave = static_cast<int>(p.Num(key + "Octave", defOctave));
    v.gain = p.Num(key + "Gain", defGain);
    v.attack = p.Time(key + "Attack", 0.01);
    v.decay = p.Time(key + "Decay", defDecay);
    v.lowpass = p.Num(key + "Lowpass", 0);
    // Leaves only after the part's keys are read; otherwise Params would report them as unknown
    // when the pattern is missing.
    if (bars.empty()) return;
    for (size_t b = 0; b < chords.size(); ++b) {
      // Patterns start over when there are more chords than bars: two bars under four chords play
      // twice.
      const auto& pat = bars[b % bars.size()];
      for (size_t s = 0; s < pat.size() && static_cast<int>(s) < steps; ++s) {
        const std::string& tok = pat[s];
        // A hold has already been counted into the note before it; with no such note in the bar it
        // is silent.
        if (tok == "-" || tok == ".") continue;
        char* e = nullptr;
        long idx = std::strtol(tok.c_str(), &e, 10);
        if (e != tok.c_str() + tok.size() || idx < 0 || idx > 11) {
          p.Bad(key + " step '" + tok + "' is not a chord tone 0 to 11, '-' or '.'");
          continue;
        }
        // Counts the holds that follow, within this bar only: with steps of 0.3 s, "0 - - 2" gives
        // the first note 3 * 0.3 + 0.03 = 0.93 s.
        size_t len = 1;
        while (s + len < pat.size() && static_cast<int>(s + len) < steps && pat[s + len] == "-") ++len;
        Voice n = v;
        n.f0 = n.f1 = MidiHz(12 * (octave + 1) + ChordTone(chords[b], static_cast<int>(idx)));
        n.dur = len * step + 0.03;  // a short release past the step
        // Wraps, so that the release of the last notes falls on the start of the clip and a loop
        // does not cut it off.
        out.Add(b * bar + s * step, n, true);
      }
    }
  };
  part("lead", Wave::Triangle, 5, 0.35, 0.4);
  part("bass", Wave::Sine, 2, 0.5, 0.5);

  // A sustained pad of the chord's three tones.
  if (double pad = p.Num("pad", 0); pad > 0) {
    Voice v;
    v.wave = WaveParam(p, "padWave", Wave::Sine);
    const int octave = static_cast<int>(p.Num("padOctave", 4));
    v.attack = 0.15;
    v.decay = bar * 2;
    v.gain = pad;
    // Runs 0.1 s into the next bar, so one chord fades out while the next one rises.
    v.dur = bar + 0.1;
    for (size_t b = 0; b < chords.size(); ++b)
      for (int t = 0; t < 3; ++t) {
        v.f0 = v.f1 = MidiHz(12 * (octave + 1) + ChordTone(chords[b], t));
        out.Add(b * bar, v, true);
      }
  }

  // Drums: x hits, anything else rests.
  auto drum = [&](const std::string& key, Voice v) {
    auto bars = Pattern(p.Str(key));
    v.gain = p.Num(key + "Gain", v.gain);
    if (bars.empty()) return;
    for (size_t b = 0; b < chords.size(); ++b) {
      const auto& pat = bars[b % bars.size()];
      for (size_t s = 0; s < pat.size() && static_cast<int>(s) < steps; ++s)
        if (pat[s] == "x") out.Add(b * bar + s * step, v, true);
    }
  };
  // The values follow the order of Voice's fields, so a field moved or inserted there changes what
  // they mean here.
  Voice kick{Wave::Sine, 120, 40, 0.18, 0.002, 0.06, 0, 0, 0, 0.8};
  Voice snare{Wave::Triangle, 190, 150, 0.15, 0.001, 0.04, 0.7, 4000, 1500, 0.4};
  // The noise wave ignores pitch, but f0 still has to be above zero for the ratio in Render.
  Voice hat{Wave::Noise, 1, 1, 0.04, 0.001, 0.012, 0, 0, 0, 0.15};
  drum("kick", kick);
  drum("snare", snare);
  drum("hat", hat);
}

// Builds one clip; nested through layers.
std::shared_ptr<AudioClip> Build(const std::string& name, const Row& row) {
  // Counts the Build calls now running, as Layer gets its parts through Get, which calls Build
  // again. Five can be nested and a sixth is refused, which also ends a loop such as A holding B
  // while B holds A.
  static int depth = 0;
  if (depth > 4) {
    LogWarn("audio: clip '{}': layers nested too deep; skipped", name);
    return nullptr;
  }
  ++depth;
  auto score = std::make_shared<Score>();
  {
    Params p(name, row.params);
    if (row.recipe == "tone") Tone(p, *score);
    else if (row.recipe == "notes") Notes(p, *score);
    else if (row.recipe == "layer") Layer(p, *score);
    else if (row.recipe == "music") Music(p, *score);
    // Read here for all recipes, inside the block, so the key counts as used before Params is
    // destroyed and reports the rest.
    score->peak = p.Num("peak", 0.7);
  }
  --depth;
  if (score->size == 0) {
    LogWarn("audio: clip '{}' (manifest line {}) came out empty; no clip", name, row.line);
    return nullptr;
  }
  // The samples are made when first read: a game that only records what it plays makes none.
  const size_t size = score->size;
  // The size is passed as a copy because the capture moves score away, possibly before the other
  // arguments are evaluated.
  return AudioClip::Deferred(name, size, AudioClips::kSampleRate,
                             [score = std::move(score), seed = name] { return score->Render(seed); });
}

}  // namespace

std::shared_ptr<AudioClip> AudioClips::Get(const std::string& name) {
  LoadManifest();
  Library& lib = Lib();
  // A stored null counts as found, so a row that failed to build returns here without another try.
  if (auto it = lib.made.find(name); it != lib.made.end()) return it->second;
  auto row = lib.rows.find(name);
  if (row == lib.rows.end()) {
    if (lib.reported.insert(name).second)
      LogWarn("audio: no clip named '{}' in {}", name, lib.path.filename().string());
    return nullptr;
  }
  // Layers call Get again from inside Build and may add to made, but rows does not change, so row
  // stays valid.
  auto clip = Build(name, row->second);
  lib.made[name] = clip;  // a broken recipe is reported once
  return clip;
}

// Lists the clips that Get has built but whose samples do not exist yet, so a caller can make them
// ahead of playing. It does not load the manifest, so before the first lookup the list is empty.
std::vector<std::shared_ptr<AudioClip>> AudioClips::Known() {
  std::vector<std::shared_ptr<AudioClip>> out;
  for (const std::string& name : Lib().order) {
    auto it = Lib().made.find(name);
    if (it != Lib().made.end() && it->second && !it->second->made()) out.push_back(it->second);
  }
  return out;
}

bool AudioClips::Has(const std::string& name) {
  LoadManifest();
  return Lib().rows.count(name) > 0;
}

std::vector<std::string> AudioClips::Names() {
  LoadManifest();
  return Lib().order;
}

// Reads nothing yet: loaded is false again, so the next lookup opens the new file. Clips already
// handed out live on with their holders, but Get will build new ones.
void AudioClips::SetManifestPath(const std::filesystem::path& path) {
  Library& lib = Lib();
  lib = Library{};
  lib.path = path;
}

std::filesystem::path AudioClips::ManifestPath() { return Lib().path; }

void AudioClips::ClearCache() {
  // Has to be a copy: SetManifestPath takes a reference and resets the Library before using it,
  // which would overwrite Lib().path if that were passed directly.
  auto path = Lib().path;
  SetManifestPath(path);
}

}  // namespace engine
