#pragma once
// A real HTTP server on 127.0.0.1 with an ephemeral port, for the ad server tests. It stops itself when destroyed,
// releasing any handler that is still holding a reply back.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "ads/ServerCommunicator.h"

namespace frosting_test {

class LoopbackServer {
public:
    LoopbackServer() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        Release();
        server.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// "http://127.0.0.1:<port>/"
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int Port() const { return port_; }

    /// Holds the calling handler until Release or `limit` passes (a server that never answers, bounded).
    void HoldUntilReleased(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, limit, [this] { return released_; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }
    bool Released() {
        std::lock_guard lock(mutex_);
        return released_;
    }

    httplib::Server server;
    std::atomic<int> hits{0};

private:
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
};

/// Points the ad server address at `base` for one test and restores it after.
class LinkBaseOverride {
public:
    explicit LinkBaseOverride(const std::string& base) : previous_(OrvaneStudio::ServerCommunicator::LINK_BASE) {
        OrvaneStudio::ServerCommunicator::LINK_BASE = base;
    }
    ~LinkBaseOverride() { OrvaneStudio::ServerCommunicator::LINK_BASE = previous_; }

private:
    std::string previous_;
};

} // namespace frosting_test
