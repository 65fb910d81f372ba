/*
 * Moves values over time: Update adds the frame's delta to a tween's clock, and Step waits out the
 * delay, reads the start value, writes the eased value and at the end completes the tween, handing
 * spare time to the next member of its sequence. Tweens sit in slots that never move; a handle
 * pairs a slot index with a generation, so a handle to a finished tween finds nothing and its
 * setters do nothing. Ending a tween only marks its slot dead. Compact later takes it off the
 * active lists and frees it, so calls run during a pass may make and kill tweens.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cassert>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// completion and delay checks forgive the rounding of summed frame deltas
constexpr double kEps = 1e-5;

/// The loop a tween of duration d is in, `active` seconds after it started, and its progress t through it.
inline int LoopAt(double active, double d, double invD, int loops, float& t) {
    // For example, 1.2 s into a tween of 0.5 s gives loop 2, 0.2 s into it, and t = 0.4.
    int loop = int(active * invD);
    double into = active - double(loop) * d;
    // the reciprocal can round across a loop's end either way
    while (into >= d) {
        ++loop;
        into -= d;
    }
    while (into < 0 && loop > 0) {
        --loop;
        into += d;
    }
    // A finite tween never reports a loop past its last one; time is then counted from the start
    // of that loop and the clamp below holds t at 1.
    if (loops >= 0 && loop > loops - 1) {
        loop = loops - 1;
        into = active - double(loop) * d;
    }
    t = std::clamp(float(into * invD), 0.0f, 1.0f);
    return loop;
}
} // namespace

// A tween is split in two: the record a frame reads, one cache line, in chunks walked in the order tweens were
// made; and the rest (id text, calls, sequence links), at the same index in chunks of their own.
struct alignas(64) TweenManager::Record {
    // Null for custom tweens and intervals, which keeps them off the fast path in Update.
    GameObject* target = nullptr; ///< the object of a transform tween (the manager hears when objects go)
    /// Started: seconds into the current loop. Not yet: seconds since it was made, released or replayed.
    double clock = 0;
    float from[3] = {};
    // With a relative tween these are offsets until the start value is read, and absolute end
    // values from then on.
    float to[3] = {};
    float duration = 0;
    float invDuration = 0;     ///< 1 / duration, or 0 for an instant tween
    int loop = 0;              ///< the loop it is in, once started
    int loops = 1;             ///< -1: for ever
    uint32_t steppedFrame = 0; ///< the last frame it advanced in (made in: waits for the next)
    bool live : 1 = false;
    bool started : 1 = false; ///< delay over and start value read
    bool paused : 1 = false;
    bool held : 1 = false; ///< a sequence member waiting for the one before it
    bool realTime : 1 = false;
    bool fast : 1 = false; ///< started transform tween of some duration: advanced inline by Update
    TweenProperty property : 4 = TweenProperty::None;
    LoopType loopType : 4 = LoopType::Restart;
    engine::Ease ease = kDefaultEase;
    uint8_t axes = 0;
};

struct TweenManager::Cold {
    // Starts at 1 because Find treats generation 0 as the empty handle.
    uint32_t generation = 1;
    // Values blended per step: 3 for a transform, 1 to 4 for a custom tween, 0 for an interval.
    uint8_t channels = 0;
    bool relative = false;
    bool keep = false;      ///< stays after completing, to be played again
    bool haveStart = false; ///< start value read (a replay keeps the first one)
    float delay = 0;
    float from3 = 0; ///< the fourth channel of a custom tween
    float to3 = 0;
    SlotId object{};
    SlotId component{};
    // The member to release when this one ends; it stays held until then.
    TweenId next{};
    uint32_t sequence = 0; ///< serial of the sequence it belongs to, 0 for none
    std::string id;
    TweenGetter getter;
    TweenSetter setter;
    TweenCallback onComplete;
};

TweenManager::TweenManager() {
    static_assert(sizeof(Record) == 64, "a running tween fits one cache line");
    chunks_.reserve(256);
    cold_.reserve(256);
    free_.reserve(kChunkSize);
    active_.reserve(kChunkSize);
    activeRecords_.reserve(kChunkSize);
}

TweenManager::~TweenManager() = default;

// The high bits of the index pick the chunk and the low bits the slot in it. Nothing is checked
// here: an index must come from Find, Allocate or the active list.
TweenManager::Record& TweenManager::At(uint32_t index) const {
    return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
}

TweenManager::Cold& TweenManager::ColdAt(uint32_t index) const {
    return cold_[index >> kChunkBits][index & (kChunkSize - 1)];
}

// Turns a handle into a slot index, or kNone when the tween is over. The generation test is what
// keeps an old handle from reaching a newer tween in the same slot.
uint32_t TweenManager::Find(TweenId id) const {
    if (id.generation == 0 || (id.index >> kChunkBits) >= chunks_.size())
        return kNone;
    return (At(id.index).live && ColdAt(id.index).generation == id.generation) ? id.index : kNone;
}

// Begin stamps this number on a new tween and Update skips records stamped with its own frame, so
// both must count the same frames. A clock that was set comes first, then the engine's if this is
// its manager, then the frame of the last Update.
uint64_t TweenManager::CurrentFrame() const {
    if (clock_)
        return clock_->frameCount;
    if (Engine* e = Engine::TryGet(); e && &e->tweens == this)
        return e->time.frameCount;
    return frame_;
}

uint32_t TweenManager::Allocate() {
    if (free_.empty()) {
        // grow by a chunk; records never move, so a completion call may safely make new tweens
        uint32_t base = uint32_t(chunks_.size()) << kChunkBits;
        chunks_.push_back(std::unique_ptr<Record[]>(new Record[kChunkSize]));
        cold_.push_back(std::make_unique<Cold[]>(kChunkSize));
        size_t total = chunks_.size() * kChunkSize;
        // A slot is on the active list at most once until Compact frees it, so room for every slot
        // is enough for all three lists.
        free_.reserve(total);
        active_.reserve(total);
        activeRecords_.reserve(total);
        // Pushed from the highest down, so the lowest index of the chunk is handed out first.
        for (uint32_t i = kChunkSize; i-- > 0;)
            free_.push_back(base + i);
    }
    uint32_t index = free_.back();
    free_.pop_back();
    return index;
}

// Last step of each Create call: resets the timing and flags a former tween may have left in the
// slot and puts it on the active lists. The generation is left alone, since Retire has already
// moved it on.
Tween TweenManager::Begin(uint32_t index, float duration) {
    Record& r = At(index);
    Cold& c = ColdAt(index);
    r.live = true;
    r.started = r.paused = r.held = r.realTime = r.fast = false;
    c.relative = c.keep = c.haveStart = false;
    r.ease = kDefaultEase;
    r.loopType = LoopType::Restart;
    r.loops = 1;
    // A negative duration becomes an instant tween, whose reciprocal is 0 so that nothing divides
    // by zero.
    r.duration = std::max(0.0f, duration);
    r.invDuration = r.duration > 0 ? 1.0f / r.duration : 0.0f;
    c.delay = 0;
    r.clock = 0;
    r.loop = 0;
    r.steppedFrame = uint32_t(CurrentFrame());
    c.next = {};
    c.sequence = 0;
    // The two lists run in parallel: entry i of one is the index of the record at entry i of the
    // other, so they must be changed together.
    active_.push_back(index);
    activeRecords_.push_back(&r);
    ++liveCount_;
    return Tween(this, {index, c.generation});
}

Tween TweenManager::Create(SlotId object, TweenProperty property, uint8_t axes, const float* to, float duration) {
    uint32_t index = Allocate();
    Record& r = At(index);
    Cold& c = ColdAt(index);
    r.property = property;
    r.axes = axes;
    c.channels = 3;
    c.object = object;
    // If this yields null, TargetAlive looks the id up again at the first Step, and the tween is
    // dropped there if the object is gone.
    r.target = ResolveObject(object);
    c.component = {};
    for (int k = 0; k < 3; ++k)
        r.to[k] = to[k];
    return Begin(index, duration);
}

Tween TweenManager::CreateCustom(SlotId object, SlotId component, int channels, TweenGetter getter, TweenSetter setter,
                                 const float* to, float duration) {
    // Apply and ReadStart pass the channels through arrays of four floats.
    assert(channels >= 1 && channels <= 4);
    uint32_t index = Allocate();
    Record& r = At(index);
    Cold& c = ColdAt(index);
    r.property = TweenProperty::Custom;
    r.axes = 0;
    c.channels = uint8_t(channels);
    c.object = object;
    r.target = nullptr;
    c.component = component;
    c.getter = std::move(getter);
    c.setter = std::move(setter);
    for (int k = 0; k < std::min(channels, 3); ++k)
        r.to[k] = to[k];
    if (channels == 4)
        c.to3 = to[3];
    return Begin(index, duration);
}

// A tween that writes nothing and has no target to lose: it only lets time pass in a sequence, or
// carries a completion call when its duration is 0.
Tween TweenManager::CreateInterval(float duration) {
    uint32_t index = Allocate();
    Record& r = At(index);
    Cold& c = ColdAt(index);
    r.property = TweenProperty::None;
    c.channels = 0;
    r.target = nullptr;
    c.object = c.component = {};
    return Begin(index, duration);
}

// False once the object or component the tween depends on is gone. Otherwise target is what
// getters and setters receive: the component if there is one, else the object, else null.
bool TweenManager::TargetAlive(uint32_t index, void*& target) const {
    const Record& r = At(index);
    const Cold& c = ColdAt(index);
    target = nullptr;
    if (r.target) {
        if (r.target->IsDestroyed())
            return false;
        target = r.target;
    } else if (c.object) {
        GameObject* o = ResolveObject(c.object);
        if (!o || o->IsDestroyed())
            return false;
        target = o;
    }
    if (c.component) {
        Component* comp = ResolveComponent(c.component);
        if (!comp)
            return false;
        target = comp;
    }
    return true;
}

namespace {

inline Vec3 ReadTransform(GameObject& o, TweenProperty p) {
    switch (p) {
    case TweenProperty::Position:
        return o.Position();
    case TweenProperty::LocalPosition:
        return o.LocalPosition();
    case TweenProperty::Rotation:
        return o.Euler();
    case TweenProperty::LocalRotation:
        return o.LocalEuler();
    case TweenProperty::Scale:
        return o.LocalScale();
    default:
        return {};
    }
}

inline void WriteTransform(GameObject& o, TweenProperty p, Vec3 v) {
    switch (p) {
    case TweenProperty::Position:
        o.SetPosition(v);
        break;
    case TweenProperty::LocalPosition:
        o.SetLocalPosition(v);
        break;
    case TweenProperty::Rotation:
        o.SetEuler(v);
        break;
    case TweenProperty::LocalRotation:
        o.SetLocalEuler(v);
        break;
    case TweenProperty::Scale:
        o.SetLocalScale(v);
        break;
    default:
        break;
    }
}

} // namespace

[[gnu::always_inline]] inline void TweenManager::WriteAxes(const Record& r, GameObject& o, Vec3 values) {
    if (r.axes == kAxesAll) {
        if (r.property == TweenProperty::LocalPosition)
            o.SetLocalPosition(values); // the common case, without the switch
        else
            WriteTransform(o, r.property, values);
        return;
    }
    Vec3 v = ReadTransform(o, r.property); // other axes may be tweened by someone else
    if (r.axes & kAxisX)
        v.x = values.x;
    if (r.axes & kAxisY)
        v.y = values.y;
    if (r.axes & kAxisZ)
        v.z = values.z;
    WriteTransform(o, r.property, v);
}

[[gnu::always_inline]] inline void TweenManager::ApplyTransform(const Record& r, GameObject& o, int loop, float t) {
    // On odd loops a yoyo runs time backwards before the easing, so the way back retraces the same
    // curve.
    float e = Easing::Evaluate(r.ease, (r.loopType == LoopType::Yoyo && (loop & 1)) ? 1.0f - t : t);
    // An incremental tween adds one whole step per finished loop: from 0 to 10, halfway (eased)
    // through loop 2, k is 2.5 and the value 25.
    float k = (r.loopType == LoopType::Incremental ? float(loop) : 0.0f) + e;
    // Rotations are blended as plain numbers too, with no shortest way round: 350 to 10 turns back
    // through 180.
    WriteAxes(r, o,
              {r.from[0] + (r.to[0] - r.from[0]) * k, r.from[1] + (r.to[1] - r.from[1]) * k,
               r.from[2] + (r.to[2] - r.from[2]) * k});
}

// Step calls this when the delay ends, not when the tween is made, so a sequence member starts
// from where the earlier ones left the object.
void TweenManager::ReadStart(uint32_t index, void* target) {
    Record& r = At(index);
    Cold& c = ColdAt(index);
    if (r.property == TweenProperty::None)
        return;
    if (r.property == TweenProperty::Custom) {
        if (c.getter) {
            float v[4] = {r.from[0], r.from[1], r.from[2], c.from3};
            c.getter(target, v);
            std::copy(v, v + 3, r.from);
            c.from3 = v[3];
        }
        return;
    }
    Vec3 v = ReadTransform(*static_cast<GameObject*>(target), r.property);
    r.from[0] = v.x;
    r.from[1] = v.y;
    r.from[2] = v.z;
}

// A negative t is a signal, not a progress: it asks for the exact final value, free of easing and
// rounding. Running transform tweens take the short way through ApplyTransform; custom tweens and
// final values go through the arrays below.
void TweenManager::Apply(uint32_t index, void* target, int loop, float t) {
    Record& r = At(index);
    if (r.property == TweenProperty::None)
        return;
    if (t >= 0 && r.property != TweenProperty::Custom) {
        ApplyTransform(r, *static_cast<GameObject*>(target), loop, t);
        return;
    }
    Cold& c = ColdAt(index);
    const float from[4] = {r.from[0], r.from[1], r.from[2], c.from3};
    const float to[4] = {r.to[0], r.to[1], r.to[2], c.to3};
    float values[4];
    if (t < 0) {
        // the end of the last loop, exactly
        for (int k = 0; k < c.channels; ++k) {
            switch (r.loopType) {
            case LoopType::Restart:
                values[k] = to[k];
                break;
            case LoopType::Yoyo:
                // An odd number of loops ends at the far value and an even number back at the
                // start: 3 loops end at to, 2 at from.
                values[k] = (r.loops % 2 == 1) ? to[k] : from[k];
                break;
            case LoopType::Incremental:
                // Three loops from 0 to 10 end at 30.
                values[k] = from[k] + (to[k] - from[k]) * float(r.loops);
                break;
            }
        }
    } else {
        // Same formula as in ApplyTransform; the two must change together or custom and transform
        // tweens will move differently.
        float e = Easing::Evaluate(r.ease, (r.loopType == LoopType::Yoyo && (loop & 1)) ? 1.0f - t : t);
        float base = r.loopType == LoopType::Incremental ? float(loop) : 0.0f;
        for (int k = 0; k < c.channels; ++k)
            values[k] = from[k] + (to[k] - from[k]) * (base + e);
    }
    if (r.property == TweenProperty::Custom) {
        // Only the first c.channels entries are filled, so a setter must not read beyond the count
        // it was made with.
        if (c.setter)
            c.setter(target, values);
        return;
    }
    WriteAxes(r, *static_cast<GameObject*>(target), {values[0], values[1], values[2]});
}

// Moves the generation on, so every handle to this tween goes stale at once, and skips 0 when the
// counter wraps. The slot stays on the active lists until Compact. It must run once per live
// record, or liveCount_ drops twice.
void TweenManager::Retire(uint32_t index) {
    At(index).live = false;
    Cold& c = ColdAt(index);
    ++c.generation;
    if (c.generation == 0)
        c.generation = 1;
    --liveCount_;
    dirty_ = true;
}

// Ends a tween without its completion call and leaves the target at its present value. The next
// member of its sequence is let go with a clock of 0.
void TweenManager::KillRecord(uint32_t index) {
    if (!At(index).live)
        return;
    Retire(index);
    ReleaseNext(index, 0);
}

void TweenManager::ReleaseNext(uint32_t index, double leftover) {
    Cold& c = ColdAt(index);
    TweenId n = c.next;
    c.next = {};
    if (uint32_t ni = Find(n); ni != kNone) {
        At(ni).held = false;
        At(ni).clock = leftover;
    }
}

// Expects the frame's delta to be in r.clock already. Returns the seconds left over (0 or more)
// when the tween completed, which Update passes to the next member, and -1 in every other case.
double TweenManager::Step(uint32_t index) {
    Record& r = At(index);
    void* target = nullptr;
    if (!TargetAlive(index, target)) {
        KillRecord(index);
        return -1;
    }
    double d = r.duration;
    double active = 0; // seconds since the delay ended
    if (!r.started) {
        Cold& c = ColdAt(index);
        if (r.clock + kEps < c.delay)
            return -1;
        r.started = true;
        // Custom and instant tweens never become fast, so Update can rely on a target and a
        // non-zero duration.
        r.fast = r.target && r.invDuration > 0;
        if (!c.haveStart) {
            c.haveStart = true;
            ReadStart(index, target);
            // Done once, under haveStart: a start of 3 and an offset of 2 give an end of 5, and a
            // replay does not add the offset again.
            if (c.relative) {
                for (int k = 0; k < std::min<int>(c.channels, 3); ++k)
                    r.to[k] += r.from[k];
                c.to3 += c.from3;
            }
        }
        // Time past the delay counts towards the tween: a delay of 0.5 s and a clock of 0.52 s
        // start it 0.02 s in.
        active = std::max(0.0, r.clock - double(c.delay));
    } else {
        // Rebuilds the whole time so that a long frame can cross several loops: duration 0.5, loop
        // 1 and clock 1.3 make 1.8 s, which is loop 3, 0.3 s in.
        active = double(r.loop) * d + r.clock;
    }
    if (r.loops >= 0) {
        double total = d * r.loops;
        // An instant tween with finite loops has a total of 0, so it completes as soon as its
        // delay is over.
        if (active + kEps >= total) {
            Apply(index, target, r.loops - 1, -1.0f);
            Cold& c = ColdAt(index);
            if (c.keep) {
                // rests at its end until played again; the call runs in place (records never move)
                r.paused = true;
                // Back to not started, so a replay waits out the delay again, while haveStart
                // keeps the first start value. All of this is reset before the call, which may
                // therefore play the tween again.
                r.started = r.fast = false;
                r.clock = 0;
                r.loop = 0;
                if (c.onComplete)
                    c.onComplete();
                return std::max(0.0, active - total);
            }
            // Taken out of the record first, so the function being run does not depend on what
            // happens to the slot during the call.
            TweenCallback done = std::move(c.onComplete);
            // over before its call, so the call may make, kill or query tweens freely; next is read by the caller
            Retire(index);
            if (done)
                done();
            return std::max(0.0, active - total);
        }
    }
    // Only an endless instant tween gets this far, as a finite one completed above. It writes its
    // end value each frame until killed.
    if (d <= 0) {
        r.clock = 0;
        Apply(index, target, 0, 1.0f);
        return -1;
    }
    float t = 0;
    r.loop = LoopAt(active, d, r.invDuration, r.loops, t);
    // Keeps the clock within the current loop, so it does not grow, and lose precision, however
    // long an endless tween runs.
    r.clock = active - double(r.loop) * d;
    Apply(index, target, r.loop, t);
    return -1;
}

void TweenManager::Update(const Time& time) {
    uint64_t frame = time.frameCount;
    uint32_t frame32 = uint32_t(frame);
    frame_ = frame;
    // While this is set KillAll puts off Compact, which would shift the lists under the loop
    // below.
    updating_ = true;
    const double gameDelta = double(time.deltaTime), realDelta = double(time.unscaledDelta);
    size_t n = active_.size(); // tweens made during this pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Record* r = activeRecords_[i];
        // The frame test skips tweens made this frame and sequence members already advanced by the
        // hand-over below.
        if (!r->live || r->held || r->paused || r->steppedFrame == frame32)
            continue;
        r->clock += r->realTime ? realDelta : gameDelta;
        r->steppedFrame = frame32;
        // a running transform tween inside its loops: no lookups, no calls, no divisions
        if (r->fast && !r->target->IsDestroyed()) {
            double d = r->duration;
            // Crosses at most one loop: with a duration of 0.5, a clock of 0.7 becomes 0.2 in the
            // next loop. If the clock is still past the end, Step takes over from the same total
            // time.
            if (r->clock >= d && (r->loops < 0 || r->loop + 1 < r->loops)) {
                r->clock -= d; // the next loop
                ++r->loop;
            }
            // In the last loop a clock within kEps of the end is left to Step, which writes the
            // exact final value and completes the tween.
            if (r->clock < d && (r->loops < 0 || r->loop + 1 < r->loops || r->clock + kEps < d)) {
                ApplyTransform(*r, *r->target, r->loop, std::min(float(r->clock) * r->invDuration, 1.0f));
                continue;
            }
        }
        uint32_t index = active_[i];
        double left = Step(index);
        // a completed sequence member hands the time left over to the next one, this same frame
        while (left >= 0) {
            Cold& c = ColdAt(index);
            TweenId nextId = c.next;
            c.next = {};
            uint32_t ni = Find(nextId);
            if (ni == kNone)
                break;
            Record& nr = At(ni);
            // Released with the time its predecessor did not use: 0.2 s left over starts it 0.2 s
            // in, so a sequence does not drift by part of a frame at each joint. The frame stamp
            // keeps the outer loop from adding this frame's delta as well.
            nr.held = false;
            nr.clock = left;
            nr.steppedFrame = frame32;
            // A paused member is released but keeps the leftover on its clock for when it is
            // played.
            if (nr.paused)
                break;
            index = ni;
            left = Step(index);
        }
    }
    updating_ = false;
    if (dirty_)
        Compact();
}

// Squeezes dead slots out of both lists and keeps the order of the live ones, which decides whose
// write stands when two tweens set the same value. Slots return to the free list only here, so an
// index is never reused while it is still listed.
void TweenManager::Compact() {
    dirty_ = false;
    size_t w = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t index = active_[i];
        if (At(index).live) {
            activeRecords_[w] = &At(index);
            active_[w++] = index;
            continue;
        }
        Cold& c = ColdAt(index);
        // Lets go of whatever the functions captured; Begin does not clear them for the next
        // tween.
        c.getter = nullptr;
        c.setter = nullptr;
        c.onComplete = nullptr;
        c.id.clear(); // keeps its capacity for the next tween
        c.next = {};
        At(index).target = nullptr;
        free_.push_back(index);
    }
    active_.resize(w);
    activeRecords_.resize(w);
}

// Has to run before the object's memory goes, because the fast path in Update reads the target
// pointer without a lookup. Custom tweens made with this object are killed too.
void TweenManager::KillTarget(SlotId object) {
    if (liveCount_ == 0)
        return; // a scene unload frees many objects
    for (uint32_t index : active_)
        if (At(index).live && ColdAt(index).object == object)
            KillRecord(index);
}

void TweenManager::KillAll() {
    for (uint32_t index : active_) {
        // Links are cut first, so no kill releases a follower.
        ColdAt(index).next = {};
        KillRecord(index);
    }
    if (!updating_)
        Compact();
}

// Lifts the pause only: a held sequence member still waits its turn, and a kept tween resting at
// its end starts again. An empty id matches every tween that was given none.
void TweenManager::Play(std::string_view id) {
    for (uint32_t index : active_)
        if (At(index).live && ColdAt(index).id == id)
            At(index).paused = false;
}

void TweenManager::Pause(std::string_view id) {
    for (uint32_t index : active_)
        if (At(index).live && ColdAt(index).id == id)
            At(index).paused = true;
}

void TweenManager::Kill(std::string_view id) {
    for (uint32_t index : active_)
        if (At(index).live && ColdAt(index).id == id)
            KillRecord(index);
}

// Tweens that are paused, delayed, held or kept at rest count as well; intervals do not.
bool TweenManager::IsTweening(SlotId object) const {
    for (uint32_t index : active_)
        if (const Record& r = At(index); r.live && r.property != TweenProperty::None && ColdAt(index).object == object)
            return true;
    return false;
}

// --- Tween ---------------------------------------------------------------------------------------------------

#define FROSTING_TWEEN_RECORD                                                                                          \
    uint32_t index = manager_ ? manager_->Find(id_) : TweenManager::kNone;                                             \
    if (index == TweenManager::kNone)                                                                                  \
        return *this;                                                                                                  \
    auto* r = &manager_->At(index);                                                                                    \
    auto* c = &manager_->ColdAt(index);                                                                                \
    (void)r;                                                                                                           \
    (void)c

Tween& Tween::Ease(engine::Ease ease) {
    FROSTING_TWEEN_RECORD;
    r->ease = ease;
    return *this;
}

Tween& Tween::Loops(int count, LoopType type) {
    FROSTING_TWEEN_RECORD;
    // Any negative count means for ever, and 0 is raised to 1.
    r->loops = count < 0 ? -1 : std::max(1, count);
    r->loopType = type;
    return *this;
}

Tween& Tween::Delay(float seconds) {
    FROSTING_TWEEN_RECORD;
    // Read only before the tween has started; set later, it matters only to a replay.
    c->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::Id(std::string_view id) {
    FROSTING_TWEEN_RECORD;
    c->id.assign(id);
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    FROSTING_TWEEN_RECORD;
    c->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::RealTime(bool on) {
    FROSTING_TWEEN_RECORD;
    r->realTime = on;
    return *this;
}

Tween& Tween::Relative(bool on) {
    FROSTING_TWEEN_RECORD;
    // Must be set before the start value is read, since the offset is turned into an end value at
    // that moment.
    c->relative = on;
    return *this;
}

Tween& Tween::KeepAfterComplete(bool on) {
    FROSTING_TWEEN_RECORD;
    c->keep = on;
    return *this;
}

Tween& Tween::Pause() {
    FROSTING_TWEEN_RECORD;
    // Stops the clock altogether, so a delay still running is frozen too.
    r->paused = true;
    return *this;
}

Tween& Tween::Play() {
    FROSTING_TWEEN_RECORD;
    r->paused = false;
    return *this;
}

#undef FROSTING_TWEEN_RECORD

void Tween::Kill() {
    if (uint32_t index = manager_ ? manager_->Find(id_) : TweenManager::kNone; index != TweenManager::kNone)
        manager_->KillRecord(index);
}

// True as long as the slot is live, so also for a tween that is paused or kept at rest after
// completing.
bool Tween::IsActive() const {
    return manager_ && manager_->Find(id_) != TweenManager::kNone;
}

// Tells only that the tween is not paused; it may still be in its delay or held by a sequence.
bool Tween::IsPlaying() const {
    uint32_t index = manager_ ? manager_->Find(id_) : TweenManager::kNone;
    return index != TweenManager::kNone && !manager_->At(index).paused;
}

// --- TweenSequence -------------------------------------------------------------------------------------------

TweenManager* TweenSequence::Manager() {
    if (!manager_)
        if (Engine* e = Engine::TryGet())
            manager_ = &e->tweens;
    return manager_;
}

// Serial 0 means no sequence, and searching for it would match every ordinary tween. Members that
// are over are skipped. The call may kill members, as that does not change the list.
template <class F> void TweenManager::ForSequence(uint32_t sequence, F&& f) {
    if (sequence == 0)
        return;
    for (size_t i = 0; i < active_.size(); ++i)
        if (uint32_t index = active_[i]; At(index).live && ColdAt(index).sequence == sequence)
            f(index);
}

TweenSequence& TweenSequence::Append(Tween tween) {
    // A tween of another manager is refused, since the links are handles that only their own
    // manager can resolve.
    if (!tween.manager_ || (manager_ && manager_ != tween.manager_))
        return *this;
    manager_ = tween.manager_;
    uint32_t index = manager_->Find(tween.id_);
    if (index == TweenManager::kNone)
        return *this;
    // The serial is drawn with the first live member, so an empty sequence keeps 0 and its calls
    // touch nothing.
    if (serial_ == 0)
        serial_ = manager_->nextSequence_++;
    const std::string* id = nullptr;
    manager_->ForSequence(serial_, [&](uint32_t m) {
        if (!manager_->ColdAt(m).id.empty())
            id = &manager_->ColdAt(m).id;
    });
    TweenManager::Cold& c = manager_->ColdAt(index);
    // A new member takes over the id of the live members, replacing its own, so playing or killing
    // by id reaches the whole sequence.
    if (id)
        c.id = *id;
    c.sequence = serial_;
    if (uint32_t tail = manager_->Find(tail_); tail != TweenManager::kNone) {
        // The link and the hold belong together: a member held without a predecessor pointing at
        // it would never start.
        manager_->ColdAt(tail).next = tween.id_;
        manager_->At(index).held = true;
    }
    // with every earlier member over, the new one simply starts on its own
    tail_ = tween.id_;
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (!Manager())
        return *this;
    return Append(manager_->CreateInterval(seconds));
}

TweenSequence& TweenSequence::AppendCallback(TweenCallback callback) {
    if (!Manager())
        return *this;
    // An interval of length 0 completes the moment it is reached and passes the leftover time on
    // whole, so the callback costs the sequence no time.
    Tween t = manager_->CreateInterval(0);
    t.OnComplete(std::move(callback));
    return Append(t);
}

// Names the members present now; Append gives the name to later ones while a named member is
// alive. On an empty sequence it does nothing.
TweenSequence& TweenSequence::Id(std::string_view id) {
    if (manager_)
        manager_->ForSequence(serial_, [&](uint32_t m) { manager_->ColdAt(m).id.assign(id); });
    return *this;
}

void TweenSequence::Kill() {
    // Each kill releases the next member, but the same walk then kills that one too. No completion
    // calls are made.
    if (manager_)
        manager_->ForSequence(serial_, [&](uint32_t m) { manager_->KillRecord(m); });
}

TweenSequence& TweenSequence::Pause() {
    // Waiting members are paused as well, so none starts when the one before it ends.
    if (manager_)
        manager_->ForSequence(serial_, [&](uint32_t m) { manager_->At(m).paused = true; });
    return *this;
}

TweenSequence& TweenSequence::Play() {
    if (manager_)
        manager_->ForSequence(serial_, [&](uint32_t m) { manager_->At(m).paused = false; });
    return *this;
}

bool TweenSequence::IsActive() const {
    bool any = false;
    if (manager_)
        manager_->ForSequence(serial_, [&](uint32_t) { any = true; });
    return any;
}

} // namespace engine
