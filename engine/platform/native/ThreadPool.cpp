// The native builds' background work: a few threads for the normal lane and one for the low lane.
#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/platform/native/NativePieces.h"

namespace engine {

namespace {
// Niceness of the low lane's thread: a tenth of a busy core's share, never starved.
[[maybe_unused]] constexpr int kLowLaneNice = 10;

class ThreadPool final : public Workers {
public:
    explicit ThreadPool(int threads) : Workers(Pumping::OneAFrame) {
        try {
            for (int i = 0; i < threads; ++i)
                pool_.emplace_back([this] { WorkerLoop(Lane::Normal); });
            pool_.emplace_back([this] {
#ifdef __linux__
                // the low lane gives way to the frames and the other work when the cores are busy
                setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), kLowLaneNice);
#endif
                WorkerLoop(Lane::Low);
            });
        } catch (const std::system_error&) {
            // no more threads to be had: the ones there are do the work (none: a job a frame, as in the browser)
            Stop();
            pool_.clear();
            return;
        }
        SetThreads(int(pool_.size()));
    }
    ~ThreadPool() override {
        Stop();
    }
    void ReleaseFreedMemory() override {
#ifdef __GLIBC__
        // big buffers freed into the worker threads' heaps stay there until asked for
        malloc_trim(0);
#endif
    }

private:
    void JoinThreads() override {
        for (auto& t : pool_)
            if (t.joinable() && t.get_id() != std::this_thread::get_id())
                t.join();
    }
    std::vector<std::thread> pool_;
};
} // namespace

std::unique_ptr<Workers> MakeThreadPool(int threads) {
    return std::make_unique<ThreadPool>(threads);
}

std::unique_ptr<Workers> MakePlatformWorkers() {
    // a core for the frames; the rest, up to four, for the work (decoding pages, sounds and scene files)
    int cores = int(std::thread::hardware_concurrency());
    return MakeThreadPool(std::clamp(cores - 1, 1, 4));
}

} // namespace engine
