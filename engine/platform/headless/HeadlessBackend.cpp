#include "engine/Engine.h"
#include "engine/platform/Backend.h"

namespace engine {

namespace {
class HeadlessBackend final : public Backend {
public:
    int Run(Engine& engine, const AppOptions& options) override {
        double seconds = options.seconds.value_or(10.0);
        engine.RunFor(seconds);
        return 0;
    }
};
} // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

} // namespace engine
