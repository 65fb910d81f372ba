#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cassert>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// completion and delay checks forgive the rounding of summed frame deltas
constexpr double kEps = 1e-5;
} // namespace

struct TweenManager::Record {
    uint32_t generation = 1;
    bool live = false;
    bool started = false; ///< delay over and start value read
    bool paused = false;
    bool held = false; ///< a sequence member waiting for the one before it
    bool realTime = false;
    bool relative = false;
    bool keep = false;      ///< stays after completing, to be played again
    bool haveStart = false; ///< start value read (a replay keeps the first one)
    TweenProperty property = TweenProperty::None;
    uint8_t axes = 0;
    uint8_t channels = 0;
    engine::Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    float duration = 0;
    float delay = 0;
    double elapsed = 0;
    uint64_t createdFrame = 0;
    uint64_t steppedFrame = 0;
    SlotId object{};
    SlotId component{};
    float from[4] = {};
    float to[4] = {};
    TweenId next{};
    uint32_t sequence = 0; ///< serial of the sequence it belongs to, 0 for none
    std::string id;
    TweenGetter getter;
    TweenSetter setter;
    TweenCallback onComplete;
};

TweenManager::TweenManager() {
    chunks_.reserve(256);
    free_.reserve(kChunkSize);
    active_.reserve(kChunkSize);
}

TweenManager::~TweenManager() = default;

TweenManager::Record& TweenManager::At(uint32_t index) const {
    return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
}

TweenManager::Record* TweenManager::Find(TweenId id) const {
    if (id.generation == 0 || (id.index >> kChunkBits) >= chunks_.size())
        return nullptr;
    Record& r = At(id.index);
    return (r.live && r.generation == id.generation) ? &r : nullptr;
}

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
        chunks_.push_back(std::make_unique<Record[]>(kChunkSize));
        size_t total = chunks_.size() * kChunkSize;
        free_.reserve(total);
        active_.reserve(total);
        for (uint32_t i = kChunkSize; i-- > 0;)
            free_.push_back(base + i);
    }
    uint32_t index = free_.back();
    free_.pop_back();
    return index;
}

Tween TweenManager::Begin(uint32_t index, float duration) {
    Record& r = At(index);
    r.live = true;
    r.started = r.paused = r.held = r.realTime = r.relative = r.keep = r.haveStart = false;
    r.ease = kDefaultEase;
    r.loopType = LoopType::Restart;
    r.loops = 1;
    r.duration = std::max(0.0f, duration);
    r.delay = 0;
    r.elapsed = 0;
    r.createdFrame = CurrentFrame();
    r.steppedFrame = 0;
    r.next = {};
    r.sequence = 0;
    active_.push_back(index);
    ++liveCount_;
    return Tween(this, {index, r.generation});
}

Tween TweenManager::Create(SlotId object, TweenProperty property, uint8_t axes, const float* to, float duration) {
    uint32_t index = Allocate();
    Record& r = At(index);
    r.property = property;
    r.axes = axes;
    r.channels = 3;
    r.object = object;
    r.component = {};
    for (int c = 0; c < 3; ++c)
        r.to[c] = to[c];
    return Begin(index, duration);
}

Tween TweenManager::CreateCustom(SlotId object, SlotId component, int channels, TweenGetter getter, TweenSetter setter,
                                 const float* to, float duration) {
    assert(channels >= 1 && channels <= 4);
    uint32_t index = Allocate();
    Record& r = At(index);
    r.property = TweenProperty::Custom;
    r.axes = 0;
    r.channels = uint8_t(channels);
    r.object = object;
    r.component = component;
    r.getter = std::move(getter);
    r.setter = std::move(setter);
    for (int c = 0; c < channels; ++c)
        r.to[c] = to[c];
    return Begin(index, duration);
}

Tween TweenManager::CreateInterval(float duration) {
    uint32_t index = Allocate();
    Record& r = At(index);
    r.property = TweenProperty::None;
    r.channels = 0;
    r.object = r.component = {};
    return Begin(index, duration);
}

bool TweenManager::TargetAlive(const Record& r, void*& target) const {
    target = nullptr;
    if (r.object) {
        GameObject* o = ResolveObject(r.object);
        if (!o || o->IsDestroyed())
            return false;
        target = o;
    }
    if (r.component) {
        Component* c = ResolveComponent(r.component);
        if (!c)
            return false;
        target = c;
    }
    return true;
}

namespace {

Vec3 ReadTransform(GameObject& o, TweenProperty p) {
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

void WriteTransform(GameObject& o, TweenProperty p, Vec3 v) {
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

void TweenManager::ReadStart(Record& r, void* target) {
    if (r.property == TweenProperty::None)
        return;
    if (r.property == TweenProperty::Custom) {
        if (r.getter)
            r.getter(target, r.from);
        return;
    }
    Vec3 v = ReadTransform(*static_cast<GameObject*>(target), r.property);
    r.from[0] = v.x;
    r.from[1] = v.y;
    r.from[2] = v.z;
}

void TweenManager::Apply(Record& r, void* target, int loop, float t) {
    if (r.property == TweenProperty::None)
        return;
    float values[4];
    if (t < 0) {
        // the end of the last loop, exactly
        for (int c = 0; c < r.channels; ++c) {
            float change = r.to[c] - r.from[c];
            switch (r.loopType) {
            case LoopType::Restart:
                values[c] = r.to[c];
                break;
            case LoopType::Yoyo:
                values[c] = (r.loops % 2 == 1) ? r.to[c] : r.from[c];
                break;
            case LoopType::Incremental:
                values[c] = r.from[c] + change * float(r.loops);
                break;
            }
        }
    } else {
        float e = Easing::Evaluate(r.ease, (r.loopType == LoopType::Yoyo && (loop & 1)) ? 1.0f - t : t);
        float base = r.loopType == LoopType::Incremental ? float(loop) : 0.0f;
        for (int c = 0; c < r.channels; ++c)
            values[c] = r.from[c] + (r.to[c] - r.from[c]) * (base + e);
    }
    if (r.property == TweenProperty::Custom) {
        if (r.setter)
            r.setter(target, values);
        return;
    }
    auto& o = *static_cast<GameObject*>(target);
    Vec3 v;
    if (r.axes != kAxesAll)
        v = ReadTransform(o, r.property); // other axes may be tweened by someone else
    if (r.axes & kAxisX)
        v.x = values[0];
    if (r.axes & kAxisY)
        v.y = values[1];
    if (r.axes & kAxisZ)
        v.z = values[2];
    WriteTransform(o, r.property, v);
}

void TweenManager::KillRecord(Record& r) {
    if (!r.live)
        return;
    r.live = false;
    ++r.generation;
    if (r.generation == 0)
        r.generation = 1;
    --liveCount_;
    dirty_ = true;
    ReleaseNext(r, 0);
}

void TweenManager::ReleaseNext(Record& r, double leftover) {
    TweenId n = r.next;
    r.next = {};
    if (Record* nr = Find(n)) {
        nr->held = false;
        nr->elapsed = leftover;
    }
}

double TweenManager::Step(Record& r, uint32_t index) {
    (void)index;
    void* target = nullptr;
    if (!TargetAlive(r, target)) {
        KillRecord(r);
        return -1;
    }
    if (!r.started) {
        if (r.elapsed + kEps < r.delay)
            return -1;
        r.started = true;
        if (!r.haveStart) {
            r.haveStart = true;
            ReadStart(r, target);
            if (r.relative)
                for (int c = 0; c < r.channels; ++c)
                    r.to[c] += r.from[c];
        }
    }
    double active = std::max(0.0, r.elapsed - r.delay);
    double d = r.duration;
    if (r.loops >= 0) {
        double total = d * r.loops;
        if (active + kEps >= total) {
            Apply(r, target, r.loops - 1, -1.0f);
            if (r.keep) {
                // rests at its end until played again; the call runs in place (records never move)
                r.paused = true;
                r.started = false;
                r.elapsed = 0;
                if (r.onComplete)
                    r.onComplete();
                return std::max(0.0, active - total);
            }
            TweenCallback done = std::move(r.onComplete);
            // over before its call, so the call may make, kill or query tweens freely; r.next is read by the caller
            r.live = false;
            ++r.generation;
            if (r.generation == 0)
                r.generation = 1;
            --liveCount_;
            dirty_ = true;
            if (done)
                done();
            return std::max(0.0, active - total);
        }
    }
    if (d <= 0) {
        Apply(r, target, 0, 1.0f);
        return -1;
    }
    int loop = int(active / d);
    if (r.loops >= 0)
        loop = std::min(loop, r.loops - 1);
    float t = float((active - double(loop) * d) / d);
    Apply(r, target, loop, std::clamp(t, 0.0f, 1.0f));
    return -1;
}

void TweenManager::Update(const Time& time) {
    uint64_t frame = time.frameCount;
    frame_ = frame;
    updating_ = true;
    size_t n = active_.size(); // tweens made during this pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        uint32_t index = active_[i];
        Record* r = &At(index);
        if (!r->live || r->held || r->paused || r->createdFrame >= frame || r->steppedFrame == frame)
            continue;
        r->elapsed += double(r->realTime ? time.unscaledDelta : time.deltaTime);
        r->steppedFrame = frame;
        double left = Step(*r, index);
        // a completed sequence member hands the time left over to the next one, this same frame
        while (left >= 0) {
            TweenId nextId = r->next;
            r->next = {};
            Record* nr = Find(nextId);
            if (!nr)
                break;
            nr->held = false;
            nr->elapsed = left;
            nr->steppedFrame = frame;
            if (nr->paused)
                break;
            r = nr;
            left = Step(*r, nextId.index);
        }
    }
    updating_ = false;
    if (dirty_)
        Compact();
}

void TweenManager::Compact() {
    dirty_ = false;
    size_t w = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t index = active_[i];
        Record& r = At(index);
        if (r.live) {
            active_[w++] = index;
            continue;
        }
        r.getter = nullptr;
        r.setter = nullptr;
        r.onComplete = nullptr;
        r.id.clear(); // keeps its capacity for the next tween
        r.next = {};
        free_.push_back(index);
    }
    active_.resize(w);
}

void TweenManager::KillTarget(SlotId object) {
    if (liveCount_ == 0)
        return; // a scene unload frees many objects
    for (uint32_t index : active_) {
        Record& r = At(index);
        if (r.live && r.object == object)
            KillRecord(r);
    }
}

void TweenManager::KillAll() {
    for (uint32_t index : active_) {
        Record& r = At(index);
        r.next = {};
        KillRecord(r);
    }
    if (!updating_)
        Compact();
}

void TweenManager::Play(std::string_view id) {
    for (uint32_t index : active_)
        if (Record& r = At(index); r.live && r.id == id)
            r.paused = false;
}

void TweenManager::Pause(std::string_view id) {
    for (uint32_t index : active_)
        if (Record& r = At(index); r.live && r.id == id)
            r.paused = true;
}

void TweenManager::Kill(std::string_view id) {
    for (uint32_t index : active_)
        if (Record& r = At(index); r.live && r.id == id)
            KillRecord(r);
}

bool TweenManager::IsTweening(SlotId object) const {
    for (uint32_t index : active_)
        if (const Record& r = At(index); r.live && r.object == object && r.property != TweenProperty::None)
            return true;
    return false;
}

// --- Tween ---------------------------------------------------------------------------------------------------

#define FROSTING_TWEEN_RECORD                                                                                          \
    auto* r = manager_ ? manager_->Find(id_) : nullptr;                                                                \
    if (!r)                                                                                                            \
    return *this

Tween& Tween::Ease(engine::Ease ease) {
    FROSTING_TWEEN_RECORD;
    r->ease = ease;
    return *this;
}

Tween& Tween::Loops(int count, LoopType type) {
    FROSTING_TWEEN_RECORD;
    r->loops = count < 0 ? -1 : std::max(1, count);
    r->loopType = type;
    return *this;
}

Tween& Tween::Delay(float seconds) {
    FROSTING_TWEEN_RECORD;
    r->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::Id(std::string_view id) {
    FROSTING_TWEEN_RECORD;
    r->id.assign(id);
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    FROSTING_TWEEN_RECORD;
    r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::RealTime(bool on) {
    FROSTING_TWEEN_RECORD;
    r->realTime = on;
    return *this;
}

Tween& Tween::Relative(bool on) {
    FROSTING_TWEEN_RECORD;
    r->relative = on;
    return *this;
}

Tween& Tween::KeepAfterComplete(bool on) {
    FROSTING_TWEEN_RECORD;
    r->keep = on;
    return *this;
}

Tween& Tween::Pause() {
    FROSTING_TWEEN_RECORD;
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
    if (auto* r = manager_ ? manager_->Find(id_) : nullptr)
        manager_->KillRecord(*r);
}

bool Tween::IsActive() const {
    return manager_ && manager_->Find(id_);
}

bool Tween::IsPlaying() const {
    auto* r = manager_ ? manager_->Find(id_) : nullptr;
    return r && !r->paused;
}

// --- TweenSequence -------------------------------------------------------------------------------------------

TweenManager* TweenSequence::Manager() {
    if (!manager_)
        if (Engine* e = Engine::TryGet())
            manager_ = &e->tweens;
    return manager_;
}

template <class F> void TweenManager::ForSequence(uint32_t sequence, F&& f) {
    if (sequence == 0)
        return;
    for (size_t i = 0; i < active_.size(); ++i)
        if (Record& r = At(active_[i]); r.live && r.sequence == sequence)
            f(r);
}

TweenSequence& TweenSequence::Append(Tween tween) {
    if (!tween.manager_ || (manager_ && manager_ != tween.manager_))
        return *this;
    manager_ = tween.manager_;
    auto* r = manager_->Find(tween.id_);
    if (!r)
        return *this;
    if (serial_ == 0)
        serial_ = manager_->nextSequence_++;
    const std::string* id = nullptr;
    manager_->ForSequence(serial_, [&](TweenManager::Record& m) {
        if (!m.id.empty())
            id = &m.id;
    });
    if (id)
        r->id = *id;
    r->sequence = serial_;
    if (auto* tail = manager_->Find(tail_)) {
        tail->next = tween.id_;
        r->held = true;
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
    Tween t = manager_->CreateInterval(0);
    t.OnComplete(std::move(callback));
    return Append(t);
}

TweenSequence& TweenSequence::Id(std::string_view id) {
    if (manager_)
        manager_->ForSequence(serial_, [&](TweenManager::Record& r) { r.id.assign(id); });
    return *this;
}

void TweenSequence::Kill() {
    if (manager_)
        manager_->ForSequence(serial_, [&](TweenManager::Record& r) { manager_->KillRecord(r); });
}

TweenSequence& TweenSequence::Pause() {
    if (manager_)
        manager_->ForSequence(serial_, [](TweenManager::Record& r) { r.paused = true; });
    return *this;
}

TweenSequence& TweenSequence::Play() {
    if (manager_)
        manager_->ForSequence(serial_, [](TweenManager::Record& r) { r.paused = false; });
    return *this;
}

bool TweenSequence::IsActive() const {
    bool any = false;
    if (manager_)
        manager_->ForSequence(serial_, [&](TweenManager::Record&) { any = true; });
    return any;
}

} // namespace engine
