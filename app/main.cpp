#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/Backend.h"
#include "engine/platform/CommandLine.h"
#include "shell/GameSetup.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = engine::ParseCommandLine(args, error);
    if (!options) {
        if (!error.empty()) std::fprintf(stderr, "frosting: %s\n", error.c_str());
        std::fputs(engine::UsageText(), error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    if (!options->log.empty() && !engine::Log::OpenFile(options->log)) {
        std::fprintf(stderr, "frosting: cannot write the log file %s\n", options->log.c_str());
        return 2;
    }
    engine::EngineConfig config;
    config.seed = options->seed.value_or(0x5eed);
    config.screenWidth = options->width;
    config.screenHeight = options->height;
    config.headless = options->headless;

    auto engine = std::make_unique<engine::Engine>(config);
    SetUpGame(*engine, *options);

    std::unique_ptr<engine::Backend> backend;
    if (!options->headless) backend = engine::MakeWindowBackend();
    if (!backend) backend = engine::MakeHeadlessBackend();
    engine->Boot();
    int code = backend->Run(*engine, *options);
    engine.reset();
    engine::Log::OpenFile("");
    return code;
}
