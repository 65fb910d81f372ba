#include "dollcake/Drag.h"

#include <cmath>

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
    engine().input.multiTouchEnabled = false;
    Vec3 e = gameObject().Euler();
    rotOrig = {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
}

void Drag::OnEnable() {
    // a tool switched back on waits for a fresh press
    isDragging = false;
}

void Drag::Update() {
    Input& input = engine().input;
    if (input.PrimaryDown() && !input.IsPointerOverInterface())
        Pick();
    if (isDragging)
        gameObject().SetPosition(input.PointerWorldPoint() + offset_);
    if (input.PrimaryUp() && isDragging)
        Drop();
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
    offset_ = tool.Position() - engine().input.PointerWorldPoint();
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
    Input& input = engine().input;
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
