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

Vec2 Drag::WorkingEndArm() const {
    const GameObject& tool = gameObject();
    return tool.WorldMatrix().ApplyVector(workingEnd_);
}

void Drag::Follow(Vec3 finger) {
    GameObject& tool = gameObject();
    // at the press the tool is where it was; as it tilts it comes to the finger by its working end (the blade's
    // edge, the sponge, the brush tip: where its sparkles sit), so the cream is laid where the tool touches
    // a tool with no sparkles has no marked working end: it keeps its distance from the finger
    const float k = reachesWithEnd_ ? std::clamp(held_ / kTurnSeconds, 0.0f, 1.0f) : 0.0f;
    held_ += engine::Engine::Get().time.deltaTime;
    const float eased = 1.0f - (1.0f - k) * (1.0f - k);
    const Vec2 arm = WorkingEndArm();
    Vec2 p = finger.xy() + offset_.xy() * (1.0f - eased) - arm * eased;
    tool.SetPosition({p.x, p.y, tool.Position().z});
    // never off the screen: near an edge the whole picture stays in view
    Camera* cam = Camera::Main();
    auto* sr = tool.Get<SpriteRenderer>();
    if (!cam || !sr)
        return;
    WorldRect view = cam->ViewRect();
    Bounds b = sr->WorldBounds();
    auto inside = [](float lo, float hi, float viewLo, float viewHi) {
        if (hi - lo >= viewHi - viewLo)
            return 0.0f;
        return lo < viewLo ? viewLo - lo : hi > viewHi ? viewHi - hi : 0.0f;
    };
    p.x += inside(b.Min().x, b.Max().x, view.left, view.right);
    p.y += inside(b.Min().y, b.Max().y, view.bottom, view.top);
    tool.SetPosition({p.x, p.y, tool.Position().z});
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
    held_ = 0;
    // the working end in the tool's own frame: where its sparkles sit
    workingEnd_ = {0, 0};
    reachesWithEnd_ = particleSystem.Get() != nullptr;
    if (ParticleEffect* fx = particleSystem.Get()) {
        const Affine2 m = tool.WorldMatrix();
        const Vec2 world = fx->gameObject().Position().xy() - tool.Position().xy();
        workingEnd_ = m.Inverse().ApplyVector(world);
    }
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
