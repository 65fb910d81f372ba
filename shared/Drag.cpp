#include "shared/Drag.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"

#include "engine/Engine.h"
#include "engine/input/TouchArea.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

float Wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    return w < 0 ? w + 360.0f : w;
}

float NearestAngle(float from, float to) {
    float diff = std::fmod(to - from, 360.0f);
    if (diff > 180.0f)
        diff -= 360.0f;
    else if (diff <= -180.0f)
        diff += 360.0f;
    return from + diff;
}

} // namespace

Vec3 Drag::NearestAngles(Vec3 from, Vec3 to) {
    return {NearestAngle(from.x, to.x), NearestAngle(from.y, to.y), NearestAngle(from.z, to.z)};
}

void Drag::Awake() {
    if (auto* own = gameObject().Get<SoundSource>())
        audioSource = own;
    // one finger works a tool: a second finger is ignored everywhere from now on
    engine::Engine::Get().input.multiTouchEnabled = false;
    Vec3 e = gameObject().Euler();
    rotOrig = {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
}

void Drag::OnEnable() {
    // a tool switched back on waits for a fresh press
    isDragging = false;
}

void Drag::Update() {
    Input& input = engine::Engine::Get().input;
    if (input.PrimaryDown() && !input.IsPointerOverInterface())
        Pick();
    if (isDragging)
        Follow(input.PointerWorldPoint());
    if (input.PrimaryUp() && isDragging)
        Drop();
}

void Drag::Follow(Vec3 finger) {
    GameObject& tool = gameObject();
    Vec3 p = finger + offset_;
    // the tool keeps its distance from the finger, but never leaves the screen
    if (Camera* cam = Camera::Main()) {
        WorldRect view = cam->ViewRect();
        // its long side across (a turned tool reaches sideways), its short side up and down
        float halfX = 0.5f, halfY = 0.5f;
        if (auto* sr = tool.Get<SpriteRenderer>()) {
            Vec3 s = tool.LossyScale();
            const float w = std::fabs(sr->size.x * s.x), h = std::fabs(sr->size.y * s.y);
            halfX = 0.5f * std::max(w, h);
            halfY = 0.5f * std::min(w, h);
        }
        if (view.Width() > 2 * halfX)
            p.x = std::clamp(p.x, view.left + halfX, view.right - halfX);
        if (view.Height() > 2 * halfY)
            p.y = std::clamp(p.y, view.bottom + halfY, view.top - halfY);
    }
    tool.SetPosition(p);
    // its sparkles (the cream, the paint) come off where the finger rubs, so the work shows under it
    if (ParticleEffect* fx = particleSystem.Get())
        fx->gameObject().SetPosition({finger.x, finger.y, fx->gameObject().Position().z});
}

void Drag::OnDisable() {
    // put away while held: the sound and the sparkles stop with it
    if (isDragging)
        StopEffects();
}

void Drag::Pick() {
    GameObject& tool = gameObject();
    // a press during the tool's move-in or its glide home takes it from there
    Tweens::Kill(&tool);
    offset_ = tool.Position() - engine::Engine::Get().input.PointerWorldPoint();
    isDragging = true;
    posOrig = toolsRefIn ? toolsRefIn->Position() : tool.Position();
    TurnTo(rot);
    if (audioSource && !audioSource->IsPlaying())
        audioSource->Play();
    if (particleSystem)
        particleSystem->Play();
}

void Drag::Drop() {
    StopEffects();
    isDragging = false;
    Tweens::Move(&gameObject(), posOrig, kTurnSeconds);
    TurnTo(rotOrig);
}

void Drag::TurnTo(Vec3 euler) {
    Tweens::Rotate(&gameObject(), NearestAngles(gameObject().Euler(), euler), kTurnSeconds);
}

void Drag::StopEffects() {
    if (audioSource && audioSource->IsPlaying())
        audioSource->Stop();
    if (particleSystem)
        particleSystem->Stop();
}

void DragObject::Update() {
    Input& input = engine::Engine::Get().input;
    GameObject& self = gameObject();
    if (input.PrimaryDown()) {
        Vec3 p = input.PointerWorldPoint();
        // only a press on this object's own touch area picks it up
        TouchArea* hit = input.Raycast(p.xy());
        if (hit && &hit->gameObject() == &self) {
            offset_ = self.Position() - p;
            isDragging_ = true;
        }
    }
    if (isDragging_)
        self.SetPosition(input.PointerWorldPoint() + offset_);
    if (input.PrimaryUp())
        isDragging_ = false;
}

namespace {

Registration<Drag> drag([](auto& r) {
    r.Field("toolsRefIn", &Drag::toolsRefIn)
        .Field("rot", &Drag::rot)
        .Field("rotOrig", &Drag::rotOrig)
        .Field("particleSystem", &Drag::particleSystem)
        .Field("audioSource", &Drag::audioSource);
});

Registration<DragObject> dragObject([](auto&) {});

} // namespace
