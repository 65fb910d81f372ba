// Scene-file name of the sound source: fields as in the class, operations scenes may bind.
#include "engine/audio/SoundSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {

Registration<SoundSource> soundSource([](auto& r) {
    r.Field("clip", &SoundSource::clip)
        .Field("loop", &SoundSource::loop)
        .Field("playOnAwake", &SoundSource::playOnAwake)
        .Field("volume", &SoundSource::volume)
        .Field("ignoreListenerPause", &SoundSource::ignoreListenerPause)
        .Op("Play", &SoundSource::Play)
        .Op("Stop", &SoundSource::Stop);
});

} // namespace
} // namespace engine
