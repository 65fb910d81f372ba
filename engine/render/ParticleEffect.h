#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

/// One live particle, in world space.
struct Particle {
    Vec2 position{};    ///< world units
    Vec2 velocity{};    ///< world units per second
    float age = 0;      ///< seconds lived
    float lifetime = 1; ///< seconds it lives in all
    Color startColor{}; ///< colour given at birth
    /// 0 when born, 1 when it dies.
    float Life01() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

/// A particle effect simulated on the CPU: a burst on play, then a steady rate for a duration.
///
/// Particles are born at the object's world position and then move on their own (world space).
class ParticleEffect : public DrawnComponentT<ParticleEffect> {
public:
    static constexpr const char* kTypeName = "ParticleEffect";

    SpriteRef sprite;         ///< picture of one particle; empty draws plain squares
    bool playOnAwake = false; ///< plays when the object first becomes active
    /// Keeps emitting at `rate` until stopped instead of for `duration`.
    bool loop = false;
    /// Seconds of emission at `rate` after play.
    float duration = 1.0f;
    /// Particles born at once when it plays.
    int burstCount = 10;
    /// Particles born per second while emitting.
    float rate = 0.0f;
    /// Seconds each particle lives, picked between the two.
    float lifetimeMin = 1.0f;
    float lifetimeMax = 1.0f; ///< see lifetimeMin
    /// Start speed in world units per second, picked between the two.
    float speedMin = 2.0f;
    float speedMax = 3.0f; ///< see speedMin
    /// Direction of travel in degrees (90 is up) and the spread around it (360 is every way).
    float direction = 90.0f;
    float spread = 360.0f; ///< degrees around `direction`
    /// Acceleration in world units per second squared (negative y falls).
    Vec2 gravity{0, -4.0f};
    /// Size in world units at birth and at death.
    float startSize = 0.3f;
    float endSize = 0.1f; ///< see startSize
    /// Colour given at birth; the game sets it to tint the effect.
    Color startColor{};
    /// Multiplies the start colour at death; in between it is blended (the default fades out).
    Color endTint{1, 1, 1, 0};
    /// Live particles are capped here; births beyond it are dropped.
    int maxParticles = 500;
    /// The most particles one effect may hold or burst (a scene asking for more is refused).
    static constexpr int kMostParticles = 10000;

    /// Starts emitting: the burst now, then the rate.
    void Play();
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    /// True while emitting or while any particle lives.
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    /// Still giving birth (by the rate or the loop).
    bool IsEmitting() const { return emitting_; }

    /// Advances the simulation by dt seconds (Update does this with the frame's game time).
    void Simulate(float dt);
    /// The live particles, oldest first.
    const std::vector<Particle>& Particles() const { return particles_; }
    /// Size and colour of a live particle now.
    float SizeOf(const Particle& p) const;
    /// Colour of a live particle now: start colour times the blended tint.
    Color ColorOf(const Particle& p) const;

    void Awake() override;
    void Update() override;
    /// Drawn at the sorting order of its object's sprite renderer.
    void Collect(DrawList& list) override;
    void Draw(Renderer& renderer, uint8_t effects) override;

private:
    void Emit(int count);
    std::vector<Particle> particles_;
    /// Own generator: a burst never shifts the game's random draws.
    Random random_{0x9a271c1e};
    bool emitting_ = false;
    float emitTime_ = 0;  ///< seconds since play
    float emitCarry_ = 0; ///< fraction of a particle owed by the rate
};

} // namespace engine
