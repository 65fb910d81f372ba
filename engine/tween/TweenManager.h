#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/tween/Easing.h"
#include "engine/tween/InlineFunction.h"

namespace engine {

class GameObject;
class TweenManager;

/// How a tween with several loops plays each loop after the first.
enum class LoopType : uint8_t {
    Restart,     ///< jumps back to the start value
    Yoyo,        ///< plays backwards, then forwards again
    Incremental, ///< carries on from where the last loop ended by the same change
};

/// What a tween changes. Transform kinds act on their object's axes named by the axis mask.
enum class TweenProperty : uint8_t { None, Position, LocalPosition, Rotation, LocalRotation, Scale, Custom };

/// Axes a transform tween touches.
enum TweenAxes : uint8_t { kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAxesAll = 7 };

/// Reads (getter) or writes (setter) the up to four channels of a custom property of the target
/// (the component, or the object when there is none).
using TweenGetter = InlineFunction<void(void* target, float* out), 32>;
using TweenSetter = InlineFunction<void(void* target, const float* in), 32>;
/// A completion call: captures must fit its inline buffer (a pointer, a handle and a few numbers do).
using TweenCallback = InlineFunction<void(), 48>;

/// Identifies a tween record; stale once the tween is over.
struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0; ///< 0 never names a live tween
    constexpr bool operator==(const TweenId&) const = default;
};

/// A handle on one running tween and its fluent builder. Modifiers take effect at once; they are meant to be
/// chained on the frame the tween is made (before it starts). Every call on a finished tween does nothing.
class Tween {
public:
    Tween() = default;
    Tween(TweenManager* manager, TweenId id) : manager_(manager), id_(id) {}

    /// Easing curve (default kDefaultEase).
    Tween& Ease(engine::Ease ease);
    /// Plays `count` loops (-1: forever) of the given type; completes after the last.
    Tween& Loops(int count, LoopType type = LoopType::Restart);
    /// Waits this long before starting; the start value is read when the delay is over.
    Tween& Delay(float seconds);
    /// Id text for TweenManager::Play/Pause/Kill of every tween that carries it.
    Tween& Id(std::string_view id);
    /// Called once, after the exact end value is set, on the frame the tween completes.
    Tween& OnComplete(TweenCallback callback);
    /// Advances in real time instead of game time (the time scale does not apply).
    Tween& RealTime(bool on = true);
    /// The target value is an offset added to the start value.
    Tween& Relative(bool on = true);
    /// Stays after completing, paused at its end; Play (or Play by id) then plays it again from the start value
    /// it read the first time. Kill removes it.
    Tween& KeepAfterComplete(bool on = true);

    /// Halts the tween where it is; Play resumes it.
    Tween& Pause();
    Tween& Play();
    /// Stops the tween where it is, without its completion call.
    void Kill();
    /// True until the tween has completed (a kept one: until killed) or was killed.
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;

private:
    friend class TweenSequence;
    TweenManager* manager_ = nullptr;
    TweenId id_{};
};

/// Tweens played one after another: each starts when the one before completes, with the time left over.
/// A member whose target is destroyed is skipped. Loops belong to the member tweens.
class TweenSequence {
public:
    TweenSequence() = default;
    explicit TweenSequence(TweenManager* manager) : manager_(manager) {}

    /// Adds a tween made this frame; it waits for the previous member to complete.
    TweenSequence& Append(Tween tween);
    /// Adds a pause of this many seconds.
    TweenSequence& AppendInterval(float seconds);
    /// Adds a call made when the members before it have completed.
    TweenSequence& AppendCallback(TweenCallback callback);
    /// Called when the last member appended so far completes.
    TweenSequence& OnComplete(TweenCallback callback) { return AppendCallback(std::move(callback)); }
    /// Gives every member (and every later one) this id text.
    TweenSequence& Id(std::string_view id);
    /// Kills every member that has not completed.
    void Kill();
    /// Pauses or resumes every member.
    TweenSequence& Pause();
    TweenSequence& Play();
    /// True while some member has not completed.
    bool IsActive() const;

private:
    TweenManager* Manager();
    TweenManager* manager_ = nullptr;
    uint32_t serial_ = 0;
    TweenId tail_{};
};

/// Owns and advances every tween. Records are pooled: making a tween allocates nothing once the pool has grown.
///
/// Timing: a tween made during frame N first advances on frame N+1, by that frame's delta (game time, or real
/// time if asked); it completes on the first frame where its elapsed time reaches delay + duration x loops
/// (within 1e-5 s), sets the exact end value, then makes its completion call. A tween whose target object is
/// destroyed, or whose target component is gone, dies without touching it.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Advances every tween by this frame's time.
    void Update(const Time& time);
    /// Kills every tween whose target is this object (it was destroyed).
    void KillTarget(SlotId object);
    /// Kills every tween.
    void KillAll();

    /// Resumes every tween with this id text.
    void Play(std::string_view id);
    /// Pauses every tween with this id text.
    void Pause(std::string_view id);
    /// Kills every tween with this id text, without completion calls.
    void Kill(std::string_view id);
    /// Number of tweens not yet completed or killed.
    size_t ActiveCount() const { return liveCount_; }
    /// True while a tween changes something of this object.
    bool IsTweening(SlotId object) const;

    /// Starts a transform tween of `object` towards `to` on the masked axes.
    Tween Create(SlotId object, TweenProperty property, uint8_t axes, const float* to, float duration);
    /// Starts a tween of a custom property with `channels` values (1 to 4). `component` may be empty: the
    /// getter and setter then receive the object.
    Tween CreateCustom(SlotId object, SlotId component, int channels, TweenGetter getter, TweenSetter setter,
                       const float* to, float duration);
    /// Starts a tween that changes nothing: an interval of a sequence.
    Tween CreateInterval(float duration);

    /// The clock that stamps the frame a tween is made in (the engine's time).
    void SetClock(const Time* time) { clock_ = time; }

private:
    friend class Tween;
    friend class TweenSequence;
    struct Record;
    struct Cold;
    static constexpr uint32_t kChunkBits = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kNone = UINT32_MAX;

    Record& At(uint32_t index) const;
    Cold& ColdAt(uint32_t index) const;
    /// The index of the live record the id names, or kNone.
    uint32_t Find(TweenId id) const;
    uint32_t Allocate();
    Tween Begin(uint32_t index, float duration);
    uint64_t CurrentFrame() const;
    void Retire(uint32_t index);
    void KillRecord(uint32_t index);
    void ReleaseNext(uint32_t index, double leftover);
    bool TargetAlive(uint32_t index, void*& target) const;
    void ReadStart(uint32_t index, void* target);
    void Apply(uint32_t index, void* target, int loop, float t);
    void ApplyTransform(const Record& r, GameObject& o, int loop, float t);
    void WriteAxes(const Record& r, GameObject& o, Vec3 values);
    /// Advances a record to its elapsed time; returns the time left over if it completed, or a negative number.
    double Step(uint32_t index);
    void Compact();
    template <class F> void ForSequence(uint32_t sequence, F&& f);

    std::vector<std::unique_ptr<Record[]>> chunks_;
    std::vector<std::unique_ptr<Cold[]>> cold_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;       ///< in the order they were made
    std::vector<Record*> activeRecords_; ///< the same records, for the frame's walk
    size_t liveCount_ = 0;
    const Time* clock_ = nullptr;
    uint64_t frame_ = 0;
    uint32_t nextSequence_ = 1;
    bool updating_ = false;
    bool dirty_ = false;
};

} // namespace engine
