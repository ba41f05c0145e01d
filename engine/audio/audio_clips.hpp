#pragma once
// The game's sound clips. There are no sound files: every clip is synthesised, once, from a recipe
// listed in data/audio/manifest.csv. Get reads the recipe (its length is known from then on); the
// samples are made the first time they are read (AudioClip::sampleData), which a game that only
// records what it plays never does, and which a device's output does off the frame thread.
//
//
//   name,recipe,parameters
//   coin,notes,wave=square; notes=B5:0.06 E6:0.3; decay=0.12
//
// Parameters are `key=value` pairs separated by ';'. Recipes:
//   tone   one voice: wave (sine|square|triangle|saw|noise), freq and to (Hz or a note such as A4;
//          an exponential glide), dur, attack, decay (time constant of the fall), noise (0..1 of
//          white noise mixed in), lowpass and lowpassTo (Hz; a swept one-pole filter)
//   notes  a tune: notes=C5:0.1 E5+G5:0.2 R:0.05 (note or chord : seconds; R rests), each note
//          sounding `ring` seconds at least; wave, attack, decay, lowpass as for tone
//   layer  other clips mixed: parts=name*gain@seconds ...
//   music  a loop: bpm, chords (one per bar: C Am F G ...), steps per bar, lead / bass patterns
//          of chord tones per step (0 root, 1 third, 2 fifth, 3 the root an octave up ...; '-' holds,
//          '.' rests; bars separated by '|'), kick / snare / hat patterns (x or .), waves, octaves
//          and gains; sounds that ring past the end wrap to the start, so the loop is seamless
// Every recipe takes `peak` (the loudest sample after levelling, default 0.7).
// Rows starting with '_' are parts for layers. A name the manifest does not list gives null with
// a log line; so does a recipe that cannot be read.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

class AudioClips {
 public:
  static constexpr int kSampleRate = 22050;

  static std::shared_ptr<AudioClip> Get(const std::string& name);
  static bool Has(const std::string& name);
  static std::vector<std::string> Names();  // in manifest order
  // The clips asked for so far whose samples are not made yet.
  static std::vector<std::shared_ptr<AudioClip>> Known();

  // Where the manifest is read from (default: data/audio/manifest.csv of the source tree).
  // Setting it forgets every clip made so far.
  static void SetManifestPath(const std::filesystem::path& path);
  static std::filesystem::path ManifestPath();
  static void ClearCache();
};

}  // namespace engine
