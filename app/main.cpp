#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ads/ServerCommunicator.h"
#include "engine/Engine.h"
#include "engine/ads/AdSimScript.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Backend.h"
#include "engine/platform/CommandLine.h"
#include "engine/scene/SceneChecker.h"
#include "engine/scene/SceneLoader.h"
#include "shell/GameSetup.h"

int main(int argc, char** argv) {
    // in the browser, the page's address stands for the command line
    std::vector<std::string> args = engine::PlatformArguments(argc, argv);
    std::string error;
    auto options = engine::ParseCommandLine(args, error);
    if (!options) {
        if (!error.empty())
            std::fprintf(stderr, "frosting: %s\n", error.c_str());
        std::fputs(engine::UsageText(), error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    if (options->checkScenes) { // a developer's tool: a page's address never asks for it
        std::string report;
        int problems = engine::CheckScenes(report);
        std::fputs(report.c_str(), stdout);
        std::printf("%d problem%s in the scenes\n", problems, problems == 1 ? "" : "s");
        return problems == 0 ? 0 : 1;
    }
    if (!engine::CheckOutputFiles(*options, error)) {
        std::fprintf(stderr, "frosting: %s\n", error.c_str());
        return 2;
    }
    if (!options->log.empty() && !engine::Log::OpenFile(options->log)) {
        std::fprintf(stderr, "frosting: cannot write the log file %s\n", options->log.c_str());
        return 2;
    }
    if (!options->adServer.empty() && !OrvaneStudio::ServerCommunicator::SetLinkBase(options->adServer)) {
        std::fprintf(stderr, "frosting: --ad-server takes an http or https address, not '%s'\n",
                     options->adServer.c_str());
        return 2;
    }
    engine::EngineConfig config;
    config.seed = options->seed.value_or(0x5eed);
    config.screenWidth = options->width;
    config.screenHeight = options->height;
    config.headless = options->headless;

    // the backend for the options, and the platform's pieces (sound, HTTP, preferences, links) it gives the engine
    engine::BackendChoice choice = engine::ChooseBackend(*options);
    // the engine lives for the whole process: the browser's main loop outlives main()
    static std::unique_ptr<engine::Engine> engine;
    engine = std::make_unique<engine::Engine>(config, std::move(choice.platform));
    if (!options->analytics.empty() && !engine->analytics.OpenFile(options->analytics)) {
        std::fprintf(stderr, "frosting: cannot write the analytics file %s\n", options->analytics.c_str());
        return 2;
    }
    SetUpGame(*engine, *options);
    // a first scene or a script that cannot be played stops a run; a page, which cannot close, says so in its log
    // and plays on
    auto scriptRefused = [&] {
        std::fprintf(stderr, "frosting: %s\n", error.c_str());
        return engine->app.canQuit;
    };
    // a scene missing from the build list would leave an empty world playing (a blank window or page)
    if (!options->scene.empty() && engine->scenes.BuildIndexOf(options->scene) < 0) {
        error = "no scene '" + options->scene + "' in the build list (scenes/build.json)";
        if (scriptRefused())
            return 2;
        options->scene.clear(); // the page plays the game from its start
    }
    if (!options->adSim.empty() && !engine::StartAdSimScript(*engine, options->adSim, error) && scriptRefused())
        return 2;
    if (!options->script.empty() && !engine::StartInputScript(*engine, options->script, error) && scriptRefused())
        return 2;

    if (!options->scene.empty()) {
        engine->scenes.Load(options->scene);
        engine->scenes.ApplyPending(*engine);
    } else {
        engine->Boot();
    }
    int code = choice.backend->Run(*engine, *options);
    // a full disk under the log or the events is a failed run, said once at its end
    for (const auto& [option, file, written] :
         {std::tuple{"--log", options->log, engine::Log::FileWritten()},
          std::tuple{"--analytics", options->analytics, engine->analytics.FileWritten()}})
        if (!file.empty() && !written) {
            std::fprintf(stderr, "frosting: %s %s: some lines could not be written (is the disk full?)\n", option,
                         file.c_str());
            code = code == 0 ? 1 : code;
        }
    engine.reset();
    engine::Log::OpenFile("");
    return code;
}
