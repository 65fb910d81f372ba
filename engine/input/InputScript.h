#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Engine;
class GameObject;

/// One line of an input script.
struct ScriptAction {
    /// What the line does; the names follow the script's words.
    enum class Kind {
        Tap,         ///< tap X Y
        TapObject,   ///< tap @Path
        Down,        ///< down X Y
        DownObject,  ///< down @Path
        Move,        ///< move X Y
        Up,          ///< up
        Drag,        ///< drag X1 Y1 to X2 Y2 over D
        DragObject,  ///< drag @Path to X Y over D
        Key,         ///< key NAME
        FocusLost,   ///< focus lost
        FocusGained, ///< focus gained
        NetworkOff,  ///< network off
        NetworkOn,   ///< network on
        Screenshot,  ///< screenshot FILE
        Unchecked    ///< unchecked: later presses on objects go where they are, whatever covers them
    };
    double time = 0; ///< game seconds
    Kind kind = Kind::Tap;
    Vec2 point;         ///< tap, down, move, drag start (world units)
    Vec2 to;            ///< drag end (world units)
    float duration = 0; ///< drag length in game seconds
    std::string text;   ///< object path (without '@'), key name or screenshot file
    int line = 0;       ///< 1-based line in the script
};

/// Reads a script: `at T <action>` lines, `#` comments, blank lines. On an unknown or malformed line returns
/// false with "line N: ..." in `error`. Actions come back ordered by time (lines with equal times keep their order).
bool ParseInputScript(std::string_view text, std::vector<ScriptAction>& out, std::string& error);

/// Screen point to inject (pixels, top-left origin) for a world point, through the main camera.
Vec2 InjectPointForWorld(const Engine& engine, Vec2 world);
/// An object by "Root/Child" path (active or not), else the first active object of that name.
GameObject* FindObjectForScript(const Engine& engine, std::string_view path);
/// Where a tap on an object lands: the centre of its touch area, else its world position.
Vec2 ObjectTapPoint(const GameObject& obj);
/// Why a finger could not press the object now: "off the screen" when its pressable centre is not in the main
/// camera's play area, "under @Other" when another control or touch area would take the press there ("under an ad"
/// when a banner or rectangle would); empty when
/// the press would reach it (or nothing at all would take one there).
std::string PressRefusal(Engine& engine, const GameObject& obj);
/// "Root/Child/..." by object names.
std::string ObjectPath(const GameObject& obj);

/// Plays script actions at their game times through the input injection, once per frame before input is taken.
///
/// A tap is down in one frame and up in the next; a drag goes down, moves every frame for its duration and goes up
/// in the frame after it arrived. Pointer actions use the mouse. Actions play in order: one that comes due while a
/// tap or drag is still going waits for it (and the lines after it wait too). At most one pointer event a frame.
/// A press aimed at an object a finger could not press (off the screen, or under another control) stops the run:
/// "line N: @Path is off the screen" / "line N: @Path is under @Other" in the log, and the app quits with code 2.
/// After an `unchecked` line (random play) such a press goes where the object is, to whatever takes it there.
class InputScriptPlayer {
public:
    /// Plays these actions, ordered by time.
    explicit InputScriptPlayer(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}
    /// Called at the start of each frame's input (installed as Input::feed).
    void Step(Engine& engine);
    /// Every action has been played.
    bool Finished() const { return next_ >= actions_.size() && gesture_ == Gesture::None; }

private:
    enum class Gesture { None, TapUp, Drag, DragUp };
    void Begin(Engine& engine, const ScriptAction& a);
    void Continue(Engine& engine, double now);

    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
    Gesture gesture_ = Gesture::None;
    ScriptAction current_;
    Vec2 last_;
    bool unchecked_ = false; // random play presses objects wherever they are, covered or not
};

/// Reads the script file and installs its player on the engine's input. On failure returns false with
/// "<file>: line N: ..." (or why the file could not be read) in `error`; the app then exits with code 2.
bool StartInputScript(Engine& engine, const std::string& path, std::string& error);

} // namespace engine
