/*
 * Two scene components: one logs a prefixed text or number, the other follows the pointer, reusing
 * on each drag and on release the offset stored at press.
 */
#include "demo/DemoComponents.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace demo {

using namespace engine;

namespace {
Registration<LogText> logText([](auto& r) {
    r.Field("prefix", &LogText::prefix).Op("Write", &LogText::Write).Op("WriteNumber", &LogText::WriteNumber);
});
Registration<DragAlong> dragAlong([](auto&) {});

std::string Fixed2(float v) {
    // Values needing over 31 characters, such as 1e35, are cut short by snprintf, not overrun.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", double(v));
    return buf;
}
} // namespace

void LogText::Write(const std::string& text) {
    Log::Info(prefix + text);
}

void LogText::WriteNumber(float value) {
    Log::Info(prefix + Fixed2(value));
}

void DragAlong::OnPointerDown() {
    // keep the point of the sprite that was grabbed under the finger
    Vec3 p = gameObject().Position();
    Vec3 w = engine::Engine::Get().input.PointerWorldPoint();
    // Object at x 3 pressed at x 2.5 stores 0.5; a pointer at x 4 then puts it at 4.5.
    grabOffset_ = {p.x - w.x, p.y - w.y, 0};
}

void DragAlong::OnPointerDrag() {
    Vec3 p = gameObject().Position();
    Vec3 w = engine::Engine::Get().input.PointerWorldPoint();
    gameObject().SetPosition({w.x + grabOffset_.x, w.y + grabOffset_.y, p.z});
}

void DragAlong::OnPointerUp() {
    // Apply the release point first, so the logged position is the final one.
    OnPointerDrag();
    Vec3 p = gameObject().Position();
    Log::Info(gameObject().Name() + " dropped at (" + Fixed2(p.x) + ", " + Fixed2(p.y) + ")");
}

} // namespace demo
