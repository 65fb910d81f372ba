#pragma once
#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleEffect.h"

/// A tool the child picks up: a press anywhere outside the interface grabs it where it is; as it tilts to its
/// working angle it comes to the finger by its working end (where its sparkles sit: the blade's edge, the
/// sponge, the brush tip), so what it lays shows under that end; it sounds and sparkles while held, stays in
/// view, and glides home on release.
///
/// The painting and rubbing steps of the doll and the cream coats of the kitchen switch it on and off, read its
/// sparkles, sound and resting angle, and remove it when the tool is put away.
class Drag : public engine::ComponentT<Drag> {
public:
    static constexpr const char* kTypeName = "Drag";

    /// Seconds of the tilt on a press, and of the glide and turn home on release.
    static constexpr float kTurnSeconds = 0.3f;

    /// The tool's home point: it returns to where this point is at the moment of the press.
    engine::Handle<engine::GameObject> toolsRefIn;
    /// Working angle (Euler degrees) while held.
    engine::Vec3 rot;
    /// Resting angle (Euler degrees, each in [0, 360)), recorded when the component starts.
    engine::Vec3 rotOrig;
    /// Home position, read from `toolsRefIn` at each press.
    engine::Vec3 posOrig;
    /// Sparkles while held (may be absent).
    engine::Handle<engine::ParticleEffect> particleSystem;
    /// Sound while held; the tool's own sound source when it has one.
    engine::Handle<engine::SoundSource> audioSource;
    /// The tool is held.
    bool isDragging = false;

    /// The angle equal to `to` modulo 360 that lies nearest `from`, per axis: turning there takes the short
    /// way round (a tool resting at -20 degrees that reads 340 does not spin a whole turn).
    static engine::Vec3 NearestAngles(engine::Vec3 from, engine::Vec3 to);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Pick();
    void Drop();
    void TurnTo(engine::Vec3 euler);
    /// Moves the tool after the finger, kept in sight.
    void Follow(engine::Vec3 finger);
    /// From the tool's position to its working end, in the world, as the tool is turned now.
    engine::Vec2 WorkingEndArm() const;
    /// Stops the held sound and sparkles.
    void StopEffects();

    engine::Vec3 offset_;         ///< tool position minus the finger at the press
    engine::Vec2 workingEnd_;     ///< the working end in the tool's own frame
    float held_ = 0;              ///< seconds held, for the glide to the finger
    bool reachesWithEnd_ = false; ///< the tool has a working end to bring to the finger
};

/// Follows the pointer while pressed on its own touch area; no home, no effects.
class DragObject : public engine::ComponentT<DragObject> {
public:
    static constexpr const char* kTypeName = "DragObject";

    void Update() override;

private:
    engine::Vec3 offset_;
    bool isDragging_ = false;
};
