// The real splash while the ad server, or the name server in front of it, never answers: the frames go on, the
// start-up gives up at its 4 s deadline and goes on with the shipped configuration, the splash's ad calls come in
// order. Frames are paced at 60 per second of wall time, so game time and the wall clock move together.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ads/ServerCommunicator.h"
#include "engine/Engine.h"
#include "shell/GameManager1.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/ads/LoopbackServer.h"
#include "tests/support/Missing.h"

using namespace OrvaneStudio;
using Clock = std::chrono::steady_clock;

namespace {

const char* kTimeOut = "========== TIME OUT FETCHING JSON ==========";

/// What a paced run of the splash showed.
struct SplashRun {
    double maxFrameMs = 0;
    double medianFrameMs = 0;
    int frames = 0;
    double timeOutAt = -1; ///< game time of the time-out line
    double cachingAt = -1; ///< game time of "Trying to caching ad networks"
    double rewardedAt = -1;
    double bannerAt = -1;
    double menuAt = -1;
};

SplashRun RunSplashPaced(const std::string& adServer, double seconds) {
    GameManager1::Instance().ResetForNewRun();
    ServerCommunicator::SetLinkBase(adServer);
    SplashRun run;
    {
        engine::Engine e;
        engine::LogCapture log;
        e.Boot();
        std::vector<double> frameMs;
        auto t0 = Clock::now();
        int n = int(seconds / double(engine::kFixedStep));
        for (int i = 0; i < n; ++i) {
            auto start = Clock::now();
            e.Frame(engine::kFixedStep);
            frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(int64_t((i + 1) * 1e6 / 60)));
        }
        std::vector<double> sorted = frameMs;
        std::sort(sorted.begin(), sorted.end());
        run.frames = int(frameMs.size());
        run.maxFrameMs = sorted.back();
        run.medianFrameMs = sorted[sorted.size() / 2];
        auto at = [&](std::string_view part) {
            for (size_t i = 0; i < log.Lines().size(); ++i)
                if (log.Lines()[i].find(part) != std::string::npos)
                    return log.Times()[i];
            return -1.0;
        };
        run.timeOutAt = at(kTimeOut);
        run.cachingAt = at("Trying to caching ad networks");
        run.rewardedAt = at("Loading Rewarded Network");
        run.bannerAt = at("banner ad");
        run.menuAt = at("Loaded scene MainMenu");
    }
    ServerCommunicator::SetLinkBase(FROSTING_AD_SERVER);
    return run;
}

void ExpectSplashWentOn(const SplashRun& r, const char* what) {
    // the time-out line comes about 4 s into the splash: the frames before it really ran
    EXPECT_NEAR(r.timeOutAt, ServerCommunicator::SERVER_REQUEST_TIME_OUT, 0.35) << what;
    EXPECT_GE(r.cachingAt, r.timeOutAt) << what;
    EXPECT_LT(r.cachingAt - r.timeOutAt, 0.05) << what;
    // the splash asked for them at 1.5 s and 2.6 s; they were kept and reach the networks, in order, once the
    // shipped configuration has registered them
    EXPECT_GE(r.rewardedAt, r.cachingAt) << what;
    EXPECT_GE(r.bannerAt, r.rewardedAt) << what;
    EXPECT_LT(r.bannerAt - r.cachingAt, 0.05) << what;
    EXPECT_NEAR(r.menuAt, 6.1, 1e-6) << what;
    std::printf("%s: %d frames, frame wall time median %.2f ms, max %.2f ms; time-out line at %.3f s\n", what, r.frames,
                r.medianFrameMs, r.maxFrameMs, r.timeOutAt);
}

/// Moves this (child) process into its own mount and network namespaces whose resolver is a name server on
/// loopback that takes every query and never answers. False when the machine does not allow it.
bool EnterSilentNameServerWorld(std::string& why, int& silentSocket) {
    if (::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) {
        uid_t uid = ::getuid();
        gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) != 0) {
            why = std::string("unshare: ") + std::strerror(errno);
            return false;
        }
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // our bind mount must never reach the machine's own mount table
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("private mounts: ") + std::strerror(errno);
        return false;
    }
    std::string conf =
        (std::filesystem::temp_directory_path() / ("frosting-resolv-" + std::to_string(::getpid()))).string();
    std::ofstream(conf) << "nameserver 127.0.0.1\noptions timeout:5 attempts:2\n";
    if (::mount(conf.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0) {
        why = std::string("bind resolv.conf: ") + std::strerror(errno);
        return false;
    }
    int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    ::ioctl(s, SIOCGIFFLAGS, &ifr);
    ifr.ifr_flags |= IFF_UP;
    if (::ioctl(s, SIOCSIFFLAGS, &ifr) != 0) {
        why = std::string("loopback up: ") + std::strerror(errno);
        return false;
    }
    // bound and never read: queries are taken and left unanswered (no "port unreachable" to fail fast on)
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(53);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        why = std::string("bind port 53: ") + std::strerror(errno);
        return false;
    }
    silentSocket = s;
    return true;
}

} // namespace

TEST(AdsStartUpHang, ServerThatNeverAnswersKeepsTheSplashDrawing) {
    frosting_test::LoopbackServer s;
    s.server.Get("/api/fetch-app-data.php", [&](const httplib::Request&, httplib::Response& r) {
        s.HoldUntilReleased(std::chrono::seconds(10));
        r.set_content(R"({"hide_ads": 1, "serving_affected_version": 0})", "application/json");
    });
    SplashRun r = RunSplashPaced(s.Base(), 6.5);
    s.Release();
    ExpectSplashWentOn(r, "hanging ad server");
    RecordProperty("max_frame_ms", std::to_string(r.maxFrameMs));
}

TEST(AdsStartUpHang, NameServerThatNeverAnswersKeepsTheSplashDrawing) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string why;
        int silent = -1;
        char ok = EnterSilentNameServerWorld(why, silent) ? 1 : 0;
        SplashRun r;
        if (ok)
            r = RunSplashPaced("http://ads.frosting-silent-resolver.example/", 6.5);
        std::string text = ok ? std::string() : why;
        [[maybe_unused]] ssize_t w = ::write(pipeFds[1], &ok, 1);
        w = ::write(pipeFds[1], &r, sizeof r);
        w = ::write(pipeFds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char ok = 0;
    SplashRun r;
    std::string why;
    ASSERT_EQ(::read(pipeFds[0], &ok, 1), 1);
    ASSERT_EQ(::read(pipeFds[0], &r, sizeof r), ssize_t(sizeof r));
    char buf[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
        why.append(buf, size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!ok)
        FROSTING_MISSING("a private name server (user and network namespaces): " << why);
    ExpectSplashWentOn(r, "silent name server");
    RecordProperty("max_frame_ms", std::to_string(r.maxFrameMs));
}
