#pragma once
// Two small components for example scenes and for trying bindings out: a log writer and a drag-along sprite.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/TouchArea.h"

namespace demo {

/// Writes a line to the debug log when a binding calls it.
class LogText final : public engine::ComponentT<LogText> {
public:
    static constexpr const char* kTypeName = "LogText";
    /// Put before each line written.
    std::string prefix;

    /// Writes prefix + text.
    void Write(const std::string& text);
    /// Writes prefix + the number.
    void WriteNumber(float value);
};

/// Follows the pointer while its object's touch area is held; on release logs where it was dropped.
class DragAlong final : public engine::ComponentT<DragAlong>, public engine::PointerHandler {
public:
    static constexpr const char* kTypeName = "DragAlong";

    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;

private:
    engine::Vec3 grabOffset_{};
};

} // namespace demo
