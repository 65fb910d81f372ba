/*
 * Simulates and draws short-lived particles on the CPU. Play fires the burst; then Update runs
 * Simulate, which moves, ages and removes particles before emitting those the rate owes. Burst and
 * rate both go through Emit, where the cap is applied. Collect queues the effect, and Draw turns
 * the visible particles into quads in the shared batch.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/render/DrawParts.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void ParticleEffect::Awake() {
    if (playOnAwake)
        Play();
}

// Restarts the emission clock and drops any owed fraction, but particles still alive from an
// earlier play stay.
void ParticleEffect::Play() {
    emitting_ = true;
    emitTime_ = 0;
    emitCarry_ = 0;
    Emit(burstCount);
}

void ParticleEffect::Stop(bool clear) {
    emitting_ = false;
    if (clear)
        particles_.clear();
}

void ParticleEffect::Emit(int count) {
    if (count <= 0)
        return;
    Random& rnd = random_;
    Vec2 origin = gameObject().Position().xy();
    // With a cap of 500 and 495 alive, a burst of 10 is cut to 5. The outer max covers a cap
    // lowered below the live count.
    int room = std::max(0, std::min(maxParticles, kMostParticles) - int(particles_.size()));
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        // Half the spread falls on either side: direction 90 with spread 60 gives angles from 60
        // to 120 degrees.
        float angle = (direction + rnd.Range(-0.5f, 0.5f) * spread) * kDegToRad;
        float speed = rnd.Range(speedMin, speedMax);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.lifetime = rnd.Range(lifetimeMin, lifetimeMax);
        p.startColor = startColor;
        particles_.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0)
        return;
    for (auto& p : particles_) {
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.age += dt;
    }
    // Runs before Emit so that the dead free room under the cap, and it keeps the order, oldest
    // first.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_)
        return;
    float window = dt;
    if (!loop) {
        // only the part of this step inside the duration emits
        window = std::clamp(duration - emitTime_, 0.0f, dt);
    }
    emitTime_ += dt;
    if (rate > 0 && window > 0) {
        // The fraction carries over between steps: rate 30 over 0.05 s owes 1.5, so one is born
        // and 0.5 is kept. Births the cap refuses are not owed again.
        emitCarry_ += rate * window;
        int n = int(emitCarry_);
        emitCarry_ -= float(n);
        Emit(n);
    }
    // Emission lasts the full duration even at rate 0, so IsPlaying stays true until then after a
    // plain burst.
    if (!loop && emitTime_ >= duration)
        emitting_ = false;
}

float ParticleEffect::SizeOf(const Particle& p) const {
    return Lerp(startSize, endSize, p.Life01());
}

Color ParticleEffect::ColorOf(const Particle& p) const {
    Color tint = Lerp(Color{}, endTint, p.Life01());
    return {p.startColor.r * tint.r, p.startColor.g * tint.g, p.startColor.b * tint.b, p.startColor.a * tint.a};
}

void ParticleEffect::Update() {
    Simulate(engine().time.deltaTime);
}

void ParticleEffect::Collect(DrawList& list) {
    if (enabled())
        list.AddAtObjectOrder(*this, DrawLayer::Sprites);
}

void ParticleEffect::Draw(Renderer& renderer, uint8_t) {
    Atlas& atlas = renderer.atlas();
    QuadBatch& batch = renderer.batch();
    const AtlasSprite* s = atlas.Find(sprite);
    // A known sprite whose page is not ready draws nothing for now; a sprite the atlas does not
    // find falls back to white squares.
    if (s && !atlas.PageReady(s->page))
        return;
    DrawState state{s ? atlas.PageTexture(s->page) : batch.WhiteTexture(), 0, ShaderKind::Sprite};
    float u0 = s ? s->u0 : 0, u1 = s ? s->u1 : 1, v0 = s ? s->v0 : 0, v1 = s ? s->v1 : 1;
    for (const Particle& p : particles_) {
        float half = SizeOf(p) * 0.5f;
        Color c = ColorOf(p);
        if (c.a <= 0 || half <= 0)
            continue;
        uint32_t col = PackColor(c);
        // The bottom corners take v1 and the top ones v0, because v grows downwards in the
        // picture.
        const Vertex q[4] = {Corner({p.position.x - half, p.position.y - half}, u0, v1, col, 0, 0, 0),
                             Corner({p.position.x + half, p.position.y - half}, u1, v1, col, 0, 0, 0),
                             Corner({p.position.x + half, p.position.y + half}, u1, v0, col, 0, 0, 0),
                             Corner({p.position.x - half, p.position.y + half}, u0, v0, col, 0, 0, 0)};
        batch.Quad(state, q);
    }
}

namespace {

// The two counts are registered with limits of 0 and kMostParticles; Emit applies the upper limit
// again because code can set the fields directly.
Registration<ParticleEffect> particleEffectRegistration([](auto& r) {
    r.Field("sprite", &ParticleEffect::sprite)
        .Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Field("loop", &ParticleEffect::loop)
        .Field("duration", &ParticleEffect::duration)
        .Field("burstCount", &ParticleEffect::burstCount, 0, ParticleEffect::kMostParticles)
        .Field("rate", &ParticleEffect::rate)
        .Field("lifetimeMin", &ParticleEffect::lifetimeMin)
        .Field("lifetimeMax", &ParticleEffect::lifetimeMax)
        .Field("speedMin", &ParticleEffect::speedMin)
        .Field("speedMax", &ParticleEffect::speedMax)
        .Field("direction", &ParticleEffect::direction)
        .Field("spread", &ParticleEffect::spread)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("endSize", &ParticleEffect::endSize)
        .Field("startColor", &ParticleEffect::startColor)
        .Field("endTint", &ParticleEffect::endTint)
        .Field("maxParticles", &ParticleEffect::maxParticles, 0, ParticleEffect::kMostParticles)
        .Op("Play", &ParticleEffect::Play)
        .Op("Stop", &ParticleEffect::Stop);
});

} // namespace

} // namespace engine
