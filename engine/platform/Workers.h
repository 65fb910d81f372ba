#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class ImageDecoder;

/// Background work, the platform's own way: a job runs beside the frames and its continuation runs on the main
/// thread at the next Pump after it finished. Natively a few threads (ThreadPool), in the browser one job a frame
/// at Pump, in tests only when a test asks for it. The low lane is for work nobody waits on soon (the picture shapes):
/// natively its own thread, which gives way to everything else when the cores are busy.
///
/// A job is taken once: by a worker, by a Pump, or by Wait on the thread that needs it first (so waiting for
/// work nobody started runs it there, and a job may wait for jobs it posted without tying up the pool).
class Workers {
public:
    enum class Lane : uint8_t { Normal, Low };
    struct Job;
    using Ticket = std::shared_ptr<Job>;
    /// Where there are no threads: one job a Pump (the browser's frames), or stepped: a job runs only when it is
    /// waited for or by RunAll (tests: no wall clock, and every frame as quick as the game's own).
    enum class Pumping : uint8_t { OneAFrame, Stepped };

    explicit Workers(Pumping pumping);
    virtual ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    /// Runs `work` in the background, then `thenOnMainThread` (if any) at a Pump on the main thread.
    Ticket Post(std::function<void()> work, std::function<void()> thenOnMainThread = {}, Lane lane = Lane::Normal);
    /// The job is over (run, or dropped by Cancel or Stop).
    static bool Done(const Ticket& job);
    /// Runs the job here unless it was taken already, then waits until it is over. Its continuation stays for Pump.
    void Wait(const Ticket& job);
    /// Drops the job if nobody took it yet, else waits for it to end; its continuation never runs.
    void Cancel(const Ticket& job);
    /// Main thread, once a frame: the continuations of the jobs finished since, in the order they finished (and
    /// the jobs themselves where there are no threads).
    void Pump();
    /// Every job queued in both lanes, and every continuation, now, on this thread (tests).
    void RunAll();
    /// Drops every queued job, waits for the running ones and ends the threads; later posts are dropped.
    void Stop();
    /// Stop was called: long work gives up at its next step.
    bool Stopping() const { return stopping_.load(std::memory_order_acquire); }
    /// A pause inside a job: true after `pause`, false as soon as Stop is called or `cancelled` turns true
    /// (checked when Wake is called).
    bool Pause(std::chrono::milliseconds pause, const std::function<bool()>& cancelled);
    /// Wakes the jobs in Pause to look at their `cancelled` again.
    void Wake();
    /// The work runs beside the main thread. Where it does not, work that only saves time later (decoding ahead)
    /// is better left undone than done on a frame.
    bool Threaded() const { return threads_ > 0; }
    /// The platform's own image decoder off the main thread, if it has one (the browser's); null elsewhere.
    ImageDecoder* Images() const { return images_.get(); }
    void SetImages(std::unique_ptr<ImageDecoder> images);
    /// Hands the memory big results freed on the worker threads back to the system (after the late pages).
    virtual void ReleaseFreedMemory() {}

protected:
    /// Subclasses with threads say how many they started, each running WorkerLoop.
    void SetThreads(int count) { threads_ = count; }
    /// A worker thread's life: takes jobs of its lane until Stop.
    void WorkerLoop(Lane lane);
    virtual void JoinThreads() {}

private:
    bool TakeNext(Lane lane, Ticket& job); // the lock held
    void Run(const Ticket& job);

    Pumping pumping_;
    int threads_ = 0;
    int running_ = 0; ///< jobs on worker threads now
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Ticket> normal_, low_;
    std::vector<Ticket> finished_;
    std::unique_ptr<ImageDecoder> images_;
};

/// The build's background work for an engine without a platform bundle's (the renderer on its own, tools):
/// natively a thread pool, in the browser one job a frame.
std::unique_ptr<Workers> MakePlatformWorkers();

/// A packed page decoded by the platform's own image decoder, off the main thread, and uploaded straight into a
/// texture (the browser's createImageBitmap). Slots are the caller's numbers, one picture each.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    /// Starts decoding the PNG file; false when this decoder cannot (the caller decodes it itself).
    virtual bool Start(const char* path, int slot) = 0;
    /// Waiting: its file has not arrived yet (the browser's later parts); even a renderer that needs every page now
    /// leaves it for later.
    enum class State : int8_t { Failed = -1, Decoding = 0, Ready = 1, Waiting = 2 };
    virtual State StateOf(int slot) = 0;
    /// Copies the decoded picture into the GL texture of that size, as decoded (straight alpha, no colour
    /// conversion); false when it cannot.
    virtual bool Upload(int slot, unsigned texture, int w, int h) = 0;
    /// The alpha of `rows` rows from y0 of the decoded picture, one byte a pixel; false when it cannot.
    virtual bool AlphaRows(int slot, int y0, int rows, uint8_t* out) = 0;
    /// Lets the decoded picture go.
    virtual void Release(int slot) = 0;
    /// The first page of art was decoded before the game started (the browser page decodes it as it arrives):
    /// Start on its file has it ready at once.
    virtual bool FirstPageDecoded() { return false; }
};

} // namespace engine
