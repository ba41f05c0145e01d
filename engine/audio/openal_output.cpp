/*
 * Plays clips through OpenAL. Start has Buffer upload the clip's samples, or find an earlier
 * upload by the clip's address, then creates a source whose AL name is the voice number the other
 * methods take. AL calls act on the current context, so the voice methods call MakeCurrent first;
 * voice 0 means none and is ignored. A loopback output differs only in how it is opened and in
 * render_, which Render needs.
 */
#include "engine/audio/openal_output.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {

// A context on the device, made current; on failure the device is closed and `why` says so.
ALCcontext* CurrentContext(ALCdevice* dev, const ALCint* attrs, const char* device, std::string& why) {
  // Owns `dev` from here on failure, so the callers just return null.
  ALCcontext* ctx = alcCreateContext(dev, attrs);
  if (ctx && alcMakeContextCurrent(ctx)) return ctx;
  why = std::string(device) + " gave no context";
  // The context goes first: a device that still has a context cannot be closed.
  if (ctx) alcDestroyContext(ctx);
  alcCloseDevice(dev);
  return nullptr;
}

}  // namespace

std::unique_ptr<OpenALOutput> OpenALOutput::Open(const std::string& deviceName, std::string& why) {
  ALCdevice* dev = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!dev) {
    why = deviceName.empty() ? "no default output device" : "no output device '" + deviceName + "'";
    return nullptr;
  }
  ALCcontext* ctx = CurrentContext(dev, nullptr, "the output device", why);
  if (!ctx) return nullptr;
  std::unique_ptr<OpenALOutput> out(new OpenALOutput());
  out->device_ = dev;
  out->context_ = ctx;
  const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
  LogInfo("audio: output on '{}'", name ? name : "?");
  return out;
}

std::unique_ptr<OpenALOutput> OpenALOutput::OpenLoopback(std::string& why) {
  // Extension functions are looked up at run time, with a null device because none is open yet.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !open || !render) {
    why = "OpenAL has no loopback device";
    return nullptr;
  }
  ALCdevice* dev = open(nullptr);
  if (!dev) {
    why = "the loopback device would not open";
    return nullptr;
  }
  // Key and value pairs ended by 0. A loopback device must be told its format; mono float makes
  // one sample exactly one float of Render's vector.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                          ALC_FREQUENCY, kLoopbackRate, 0};
  ALCcontext* ctx = CurrentContext(dev, attrs, "the loopback device", why);
  if (!ctx) return nullptr;
  std::unique_ptr<OpenALOutput> out(new OpenALOutput());
  out->device_ = dev;
  out->context_ = ctx;
  // A set render_ is what marks an output as loopback: Render returns nothing without it.
  out->render_ = reinterpret_cast<void*>(render);
  return out;
}

std::vector<float> OpenALOutput::Render(int samples) {
  if (!render_ || samples <= 0 || !MakeCurrent()) return {};
  std::vector<float> out(static_cast<size_t>(samples));
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_)(static_cast<ALCdevice*>(device_), out.data(), samples);
  return out;
}

OpenALOutput::~OpenALOutput() {
  // Buffers belong to the device but are deleted through a current context, so this comes before
  // the teardown.
  if (MakeCurrent()) {
    for (auto& [k, u] : buffers_) alDeleteBuffers(1, &u.buffer);
  }
  // The context must not be current when it is destroyed.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool OpenALOutput::MakeCurrent() {
  auto* ctx = static_cast<ALCcontext*>(context_);
  if (alcGetCurrentContext() == ctx) return true;
  return alcMakeContextCurrent(ctx) == ALC_TRUE;
}

unsigned OpenALOutput::Buffer(const std::shared_ptr<AudioClip>& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    // A hit counts only while the clip lives. The weak pointer also keeps this cache from holding
    // clips in memory.
    if (!it->second.clip.expired()) return it->second.buffer;
    alDeleteBuffers(1, &it->second.buffer);  // a clip that died, its address reused
    buffers_.erase(it);
  }
  ALuint buf = 0;
  // Clears an older error, so that the check below reports only the calls in between.
  alGetError();
  alGenBuffers(1, &buf);
  std::vector<int16_t> pcm = clip->ToInt16();
  // An empty clip is uploaded as one silent sample, so it still gets a usable buffer.
  if (pcm.empty()) pcm.push_back(0);
  alBufferData(buf, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
               clip->frequency());
  if (ALenum err = alGetError(); err != AL_NO_ERROR) {
    // warned_ is shared with Start, so one output logs only its first refusal of either kind.
    if (!warned_) LogWarn("audio: the output refused clip '{}' (AL error {:#x})", clip->name, err);
    warned_ = true;
    alDeleteBuffers(1, &buf);
    return 0;
  }
  buffers_[clip.get()] = Uploaded{clip, buf};
  return buf;
}

unsigned OpenALOutput::Start(const std::shared_ptr<AudioClip>& clip, float gain, float pitch, bool loop,
                             double offset) {
  if (!clip || !MakeCurrent()) return 0;
  ALuint buf = Buffer(clip);
  if (!buf) return 0;
  ALuint src = 0;
  alGetError();
  alGenSources(1, &src);
  if (alGetError() != AL_NO_ERROR) {
    if (!warned_) LogWarn("audio: the output has no voice left for '{}'", clip->name);
    warned_ = true;
    return 0;
  }
  alSourcei(src, AL_BUFFER, static_cast<ALint>(buf));
  // Keeps the source at the listener, so that distance and direction do not change the sound.
  alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
  Set(src, gain, pitch, loop);
  // Set before playing, so the voice begins at the offset instead of jumping there.
  if (offset > 0) alSourcef(src, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
  alSourcePlay(src);
  return src;
}

void OpenALOutput::Stop(unsigned voice) {
  if (!voice || !MakeCurrent()) return;
  ALuint src = voice;
  alSourceStop(src);
  // The name is free after this and AL may give it to a later voice, so callers must forget it.
  alDeleteSources(1, &src);
}

void OpenALOutput::Pause(unsigned voice, bool paused) {
  if (!voice || !MakeCurrent()) return;
  if (paused) {
    alSourcePause(voice);
  } else {
    // Resumes a paused voice where it stood; a playing or stopped one starts from its beginning.
    alSourcePlay(voice);
  }
}

void OpenALOutput::Seek(unsigned voice, double seconds) {
  if (!voice || !MakeCurrent()) return;
  alSourcef(voice, AL_SEC_OFFSET, static_cast<ALfloat>(std::max(0.0, seconds)));
}

void OpenALOutput::Set(unsigned voice, float gain, float pitch, bool loop) {
  if (!voice || !MakeCurrent()) return;
  alSourcef(voice, AL_GAIN, std::max(0.0f, gain));
  // AL wants a pitch above zero: 0 or -1 becomes 0.01, and 20 becomes 8.
  alSourcef(voice, AL_PITCH, std::clamp(pitch, 0.01f, 8.0f));
  alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool OpenALOutput::Playing(unsigned voice) {
  if (!voice || !MakeCurrent()) return false;
  ALint state = 0;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  // A paused voice counts as not playing, just like a finished one.
  return state == AL_PLAYING;
}

void OpenALOutput::SetListenerGain(float gain) {
  if (!MakeCurrent()) return;
  alListenerf(AL_GAIN, std::max(0.0f, gain));
}

}  // namespace engine
