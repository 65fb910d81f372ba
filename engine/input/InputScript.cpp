/*
 * Plays a text script of timed actions into a running engine as mouse, key and app events.
 * ParseInputScript turns the lines into actions sorted by time, and StartInputScript hands them to
 * a player hooked into input.feed, so Step runs at the start of BeginFrame and what it queues
 * counts in that frame. Step sends at most one pointer event per frame; Begin starts an action,
 * and gesture_ lets Continue finish a tap or drag over the frames that follow. A press aimed at an
 * object is first checked by PressRefusal, and a refusal ends the script.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/core/SmallFile.h"
#include "engine/input/TouchArea.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

// Times at a frame boundary add up 1/60 steps, which lands a hair short of round values.
constexpr double kTimeSlack = 1e-6;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // The carriage return is trimmed at the end only: it is what remains of a Windows line ending
    // after the split at '\n'.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The pieces are views into s, are never empty, and are valid only as long as the text behind s.
// Callers also subtract data() pointers to find where a piece lies in the line.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t')
            ++j;
        if (j > i)
            out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

bool Number(std::string_view s, double& out) {
    if (s.empty())
        return false;
    // std::from_chars does not accept a leading plus sign, so it is dropped here.
    if (s.front() == '+')
        s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up, so "1.5s" fails. The finite check is needed because
    // from_chars also reads "inf" and "nan".
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// A number a float holds: a larger one would become infinity on the way in (a drag "over 1e300" never ends).
bool FloatNumber(std::string_view s, float& out) {
    double d;
    if (!Number(s, d) || std::abs(d) > double(std::numeric_limits<float>::max()))
        return false;
    out = float(d);
    return true;
}

// On failure out may already hold the new x; ParseAction then returns an error and the action is
// dropped.
bool Point(std::string_view x, std::string_view y, Vec2& out) {
    return FloatNumber(x, out.x) && FloatNumber(y, out.y);
}

// Parses the action part of one line; empty string on success, else what is wrong.
std::string ParseAction(std::string_view body, ScriptAction& a) {
    auto t = Split(body);
    using K = ScriptAction::Kind;
    if (t.empty())
        return "missing action after the time";
    std::string_view verb = t[0];
    if (verb == "tap") {
        if (t.size() >= 2 && t[1].front() == '@') {
            a.kind = K::TapObject;
            // Cut from the raw body rather than from the pieces, so spaces inside a path survive:
            // "tap @Main Menu/Play" gives "Main Menu/Play".
            a.text = std::string(Trim(body.substr(body.find('@') + 1)));
            return a.text.empty() ? "tap @ needs an object path" : "";
        }
        if (t.size() == 3 && Point(t[1], t[2], a.point)) {
            a.kind = K::Tap;
            return "";
        }
        return "expected 'tap X Y' or 'tap @Path'";
    }
    if (verb == "down" && t.size() >= 2 && t[1].front() == '@') {
        a.kind = K::DownObject;
        a.text = std::string(Trim(body.substr(body.find('@') + 1)));
        return a.text.empty() ? "down @ needs an object path" : "";
    }
    if (verb == "down" || verb == "move") {
        if (t.size() == 3 && Point(t[1], t[2], a.point)) {
            a.kind = verb == "down" ? K::Down : K::Move;
            return "";
        }
        return "expected '" + std::string(verb) + " X Y'";
    }
    if (verb == "up") {
        if (t.size() != 1)
            return "'up' takes nothing";
        a.kind = K::Up;
        return "";
    }
    if (verb == "drag") {
        // the tail is always "to X Y over D"; an object path before it may hold spaces
        size_t n = t.size();
        float d;
        // Keeps the indexing from the end below in range. A drag between points has exactly 8
        // pieces; one from an object has at least 7, and more when its path holds spaces.
        if (n < 8 && !(n >= 7 && t[1].front() == '@'))
            return "expected 'drag X1 Y1 to X2 Y2 over D'";
        // Counted from the end: "drag @Big Box to 5 6 over 2" has n = 8, so t[3] is "to", t[6] is
        // "over", and the path keeps its space.
        if (t[n - 5] != "to" || t[n - 2] != "over" || !Point(t[n - 4], t[n - 3], a.to) || !FloatNumber(t[n - 1], d) ||
            d < 0)
            return "expected 'drag X1 Y1 to X2 Y2 over D' or 'drag @Object to X Y over D' (D at least 0)";
        a.duration = d;
        if (t[1].front() == '@') {
            size_t from = body.find('@') + 1;
            // The path ends where the last "to" begins, found by its offset in body. A path that
            // itself contains the word "to" is therefore still read whole.
            size_t end = size_t(t[n - 5].data() - body.data());
            a.text = std::string(Trim(body.substr(from, end - from)));
            a.kind = K::DragObject;
            return a.text.empty() ? "drag @ needs an object path" : "";
        }
        // The tail matched, but a start point takes exactly two numbers, so extra words before
        // "to" are refused here.
        if (n != 8 || !Point(t[1], t[2], a.point))
            return "expected 'drag X1 Y1 to X2 Y2 over D'";
        a.kind = K::Drag;
        return "";
    }
    if (verb == "key") {
        if (t.size() != 2)
            return "expected 'key NAME'";
        a.kind = K::Key;
        a.text = std::string(t[1]);
        return "";
    }
    if ((verb == "focus" || verb == "network") && t.size() == 2) {
        bool focus = verb == "focus";
        if (focus && t[1] == "lost")
            a.kind = K::FocusLost;
        else if (focus && t[1] == "gained")
            a.kind = K::FocusGained;
        else if (!focus && t[1] == "off")
            a.kind = K::NetworkOff;
        else if (!focus && t[1] == "on")
            a.kind = K::NetworkOn;
        else
            return focus ? "expected 'focus lost' or 'focus gained'" : "expected 'network off' or 'network on'";
        return "";
    }
    if (verb == "unchecked" && t.size() == 1) {
        a.kind = K::Unchecked;
        return "";
    }
    if (verb == "screenshot") {
        // The 10 is the length of "screenshot"; all that follows is the file name, inner spaces
        // included.
        a.text = std::string(Trim(body.substr(body.find("screenshot") + 10)));
        if (a.text.empty())
            return "expected 'screenshot FILE'";
        a.kind = K::Screenshot;
        return "";
    }
    return "unknown action '" + std::string(verb) + "'";
}

// Step uses this to keep pointer actions from overlapping. A new kind that sends pointer events
// must be listed here, or it could run in the middle of a tap or drag.
bool IsPointerAction(ScriptAction::Kind k) {
    using K = ScriptAction::Kind;
    return k == K::Tap || k == K::TapObject || k == K::Down || k == K::DownObject || k == K::Move || k == K::Up ||
           k == K::Drag || k == K::DragObject;
}

} // namespace

bool ParseInputScript(std::string_view text, std::vector<ScriptAction>& out, std::string& error) {
    // On failure out holds the actions before the bad line, unsorted, so callers should use it
    // only after a true result.
    out.clear();
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // One past the end stops the loop after a last line without '\n'; the <= in the condition
        // still lets an empty last line through, which is then skipped.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted before blank and comment lines are skipped, so reported numbers match the file.
        ++lineNo;
        // A '#' starts a comment anywhere in the line, so object paths and file names cannot
        // contain one.
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty())
            continue;
        auto t = Split(line);
        ScriptAction a;
        a.line = lineNo;
        double time;
        // time has no value until Number succeeds, so the tests must stay in this order.
        if (t.size() < 2 || t[0] != "at" || !Number(t[1], time) || time < 0) {
            error = "line " + std::to_string(lineNo) + ": expected 'at T <action>': " + std::string(line);
            return false;
        }
        a.time = time;
        // The body starts right after the time: in "at 1.5 tap 3 4" that piece ends at offset 6,
        // leaving "tap 3 4".
        std::string_view body = Trim(line.substr(size_t(t[1].data() + t[1].size() - line.data())));
        if (std::string why = ParseAction(body, a); !why.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + why + ": " + std::string(line);
            return false;
        }
        out.push_back(std::move(a));
    }
    // The sort must be stable: a "down" and an "up" given the same time have to play in the order
    // they were written.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptAction& l, const ScriptAction& r) { return l.time < r.time; });
    return true;
}

// Undoes what the input side does later: at height 600, a screen y of 450 is injected as 150, and
// ApplyEvent turns it back into 450. The world point is taken on the plane z = 0.
Vec2 InjectPointForWorld(const Engine& engine, Vec2 world) {
    Vec2 screen = world;
    if (Camera* cam = engine.input.MainCamera())
        screen = cam->WorldToScreenPoint({world.x, world.y, 0}).xy();
    return {screen.x, float(engine.ScreenHeight()) - screen.y};
}

GameObject* FindObjectForScript(const Engine& engine, std::string_view path) {
    // The path lookup comes first; FindActive is asked only when it finds nothing.
    if (GameObject* o = engine.world.FindPath(path))
        return o;
    return engine.world.FindActive(path);
}

Vec2 ObjectTapPoint(const GameObject& obj) {
    // Aims at the middle of the touch area, which need not be at the object's own position.
    if (auto* area = obj.Get<TouchArea>())
        return area->WorldCenter();
    return obj.Position().xy();
}

// Builds the path from the object upward, putting each parent in front, as in "Root/Panel/Play".
// Siblings with the same name get the same path.
std::string ObjectPath(const GameObject& obj) {
    std::string path = obj.Name();
    for (const GameObject* p = obj.Parent(); p; p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

namespace {
// True when both are the same object or one is an ancestor of the other; siblings are not related.
bool Related(const GameObject* a, const GameObject* b) {
    for (const GameObject* o = a; o; o = o->Parent())
        if (o == b)
            return true;
    for (const GameObject* o = b; o; o = o->Parent())
        if (o == a)
            return true;
    return false;
}

// what takes a press at a world point: the interface's control there (or the element that holds it off the
// touch areas), else the topmost touch area's object
GameObject* PressTaker(Engine& engine, Vec2 world) {
    if (EventSystem* es = engine.eventSystem.Get())
        if (GameObject* hit = es->RaycastTop(world)) {
            // Climbs from the element that was hit to the nearest object with an enabled button,
            // so a press on a button's label is credited to the button. If there is none, the
            // element itself takes the press.
            for (GameObject* o = hit; o; o = o->Parent())
                if (auto* b = o->Get<Button>(); b && b->enabled())
                    return o;
            return hit;
        }
    TouchArea* area = engine.input.Raycast(world);
    return area ? &area->gameObject() : nullptr;
}
} // namespace

// Returns an empty string when the press may go ahead, else the reason as words that complete
// "@path is ...". Without a main camera the screen and ad checks are skipped.
std::string PressRefusal(Engine& engine, const GameObject& obj) {
    Vec2 at = ObjectTapPoint(obj);
    if (Camera* cam = engine.input.MainCamera(); cam && !cam->PlayRect().Contains(at))
        return "off the screen";
    // a banner or rectangle on screen takes the presses that land on it before the game sees them
    if (Camera* cam = engine.input.MainCamera(); cam && !engine.ads.FullScreenUp()) {
        Vec2 screen = cam->WorldToScreenPoint({at.x, at.y, 0}).xy();
        for (int i = 0; i < engine.ads.ViewCount(); ++i) {
            const auto& view = engine.ads.ViewAt(i);
            if (view.Visible() &&
                AdSimulator::ViewRect(view, engine.ScreenWidth(), engine.ScreenHeight()).Contains(screen))
                return "under an ad";
        }
    }
    GameObject* taker = PressTaker(engine, at);
    // No taker at all is not a refusal. A relative counts as a hit, so a script may name a panel
    // whose child button lies at the tap point, or a label inside that button.
    if (!taker || Related(taker, &obj))
        return "";
    return "under @" + ObjectPath(*taker);
}

void InputScriptPlayer::Begin(Engine& engine, const ScriptAction& a) {
    using K = ScriptAction::Kind;
    Input& in = engine.input;
    auto send = [&](auto fn, Vec2 world) {
        Vec2 p = InjectPointForWorld(engine, world);
        (in.*fn)(kMousePointerId, p.x, p.y);
        // Remembered in world units, not pixels, so a later release is converted again with the
        // camera as it stands then.
        last_ = world;
    };
    auto objectPoint = [&](Vec2& out) {
        GameObject* o = FindObjectForScript(engine, a.text);
        // A missing object costs only this line and the script goes on, unlike an unreachable one,
        // which ends the run below.
        if (!o) {
            Log::Error("script line " + std::to_string(a.line) + ": no object " + a.text);
            return false;
        }
        // a finger can only press what it can reach: a script that presses anything else stops
        if (std::string why = unchecked_ ? std::string() : PressRefusal(engine, *o); !why.empty()) {
            Log::Error("line " + std::to_string(a.line) + ": @" + a.text + " is " + why);
            engine.app.QuitWithCode(2);
            // Moving next_ to the end keeps Step from playing any further line while the app shuts
            // down.
            next_ = actions_.size();
            return false;
        }
        out = ObjectTapPoint(*o);
        return true;
    };
    switch (a.kind) {
    case K::Tap:
    case K::TapObject: {
        Vec2 p = a.point;
        if (a.kind == K::TapObject && !objectPoint(p))
            return;
        send(&Input::PointerDown, p);
        // Only the press is sent now; Continue sends the release in the next frame, so the game
        // sees the pointer held for a frame.
        gesture_ = Gesture::TapUp;
        break;
    }
    case K::Down:
        // No gesture is started, so the pointer stays down until the script sends an "up".
        send(&Input::PointerDown, a.point);
        break;
    case K::DownObject: {
        Vec2 p;
        if (objectPoint(p))
            send(&Input::PointerDown, p);
        break;
    }
    case K::Move:
        send(&Input::PointerMove, a.point);
        break;
    case K::Up:
        // "up" names no point, so the release happens where the last pointer event was sent.
        send(&Input::PointerUp, last_);
        break;
    case K::Drag:
    case K::DragObject: {
        // Copied first because an object drag fills in its start point here. If that fails,
        // gesture_ stays None and the copy is not used.
        current_ = a;
        if (a.kind == K::DragObject && !objectPoint(current_.point))
            return;
        send(&Input::PointerDown, current_.point);
        gesture_ = Gesture::Drag;
        break;
    }
    case K::Key:
        in.KeyDown(a.text);
        break;
    case K::FocusLost:
        engine.app.SetFocus(false);
        break;
    case K::FocusGained:
        engine.app.SetFocus(true);
        break;
    case K::NetworkOff:
        engine.app.reachability = NetworkReachability::NotReachable;
        break;
    case K::NetworkOn:
        engine.app.reachability = NetworkReachability::ReachableViaLocalArea;
        break;
    case K::Unchecked:
        // Turns the reach check off for the object presses that come after this line.
        unchecked_ = true;
        break;
    case K::Screenshot:
        if (in.onScreenshot)
            in.onScreenshot(a.text);
        else
            Log::Info("screenshot " + a.text + " skipped: nothing draws in this run");
        break;
    }
}

void InputScriptPlayer::Continue(Engine& engine, double now) {
    Input& in = engine.input;
    auto send = [&](auto fn, Vec2 world) {
        Vec2 p = InjectPointForWorld(engine, world);
        (in.*fn)(kMousePointerId, p.x, p.y);
        last_ = world;
    };
    switch (gesture_) {
    case Gesture::TapUp:
        send(&Input::PointerUp, last_);
        gesture_ = Gesture::None;
        break;
    case Gesture::Drag: {
        // The share of the drag that has passed: started at 2 with duration 0.5, at time 2.25 it
        // is 0.5, so a drag from (0,0) to (4,2) is at (2,1). A duration of 0 goes straight to the
        // end and avoids dividing by zero.
        double t = current_.duration > 0 ? (now - current_.time) / current_.duration : 1.0;
        // The slack lets a share a hair under 1 finish now instead of a frame late.
        if (t >= 1.0 - kTimeSlack) {
            send(&Input::PointerMove, current_.to);
            // The release waits for the next frame, so the game gets one frame with the pointer
            // held exactly at the target.
            gesture_ = Gesture::DragUp;
        } else {
            send(&Input::PointerMove, current_.point + (current_.to - current_.point) * float(std::max(t, 0.0)));
        }
        break;
    }
    case Gesture::DragUp:
        send(&Input::PointerUp, current_.to);
        gesture_ = Gesture::None;
        break;
    case Gesture::None:
        break;
    }
}

void InputScriptPlayer::Step(Engine& engine) {
    double now = engine.time.gameTime;
    // a gesture under way sends this frame's pointer event; app and key lines still play at their times
    bool pointerSent = gesture_ != Gesture::None;
    if (pointerSent)
        Continue(engine, now);
    // The actions are sorted by time, so the first one not yet due ends the loop.
    while (next_ < actions_.size() && actions_[next_].time <= now + kTimeSlack) {
        const ScriptAction& a = actions_[next_];
        if (IsPointerAction(a.kind)) {
            // Stops instead of skipping ahead, so lines behind a waiting pointer action wait too
            // and the order holds. A tap and a drag both due now take three frames to get going:
            // press, release, then the drag's press.
            if (pointerSent || gesture_ != Gesture::None)
                break;
            pointerSent = true;
        }
        // Advanced before Begin, which may itself move next_ to the end when a press is refused.
        ++next_;
        // a drag is timed from when it really starts, in case it waited for an earlier gesture
        ScriptAction started = a;
        // A drag due at 1.0 that starts at 1.05 with "over 0.5" ends at 1.55, keeping its full
        // length.
        started.time = std::max(a.time, now);
        Begin(engine, started);
    }
}

bool StartInputScript(Engine& engine, const std::string& path, std::string& error) {
    std::string text;
    if (!ReadSmallFile(path, kMostScriptBytes, text, error)) {
        error = "--script " + path + " " + error + "; an input script is a text file";
        return false;
    }
    std::vector<ScriptAction> actions;
    if (!ParseInputScript(text, actions, error)) {
        error = path + ": " + error;
        return false;
    }
    // The feed function holds the player through a shared pointer, because std::function needs a
    // copyable target and every copy must advance the same script. Setting feed replaces any
    // earlier source.
    auto player = std::make_shared<InputScriptPlayer>(std::move(actions));
    engine.input.feed = [player](Engine& e) { player->Step(e); };
    return true;
}

} // namespace engine
