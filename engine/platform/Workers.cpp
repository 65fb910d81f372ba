/*
 * Carries jobs from two queues through a claim, a run and a continuation. Post queues a job,
 * TakeNext or Wait claims it by moving its state from Queued to Taken under the one mutex, and Run
 * executes it unlocked, marks it Over and lists it for Pump. Waiting threads share one condition
 * variable, so a change wakes them all and each checks its own condition.
 */
#include "engine/platform/Workers.h"

namespace engine {

struct Workers::Job {
    enum State : uint8_t { Queued, Taken, Over };
    std::function<void()> work, then;
    std::atomic<State> state{Queued}; // changed under the workers' lock; read without it by Done
    bool cancelled = false;
};

Workers::Workers(Pumping pumping) : pumping_(pumping) {}

Workers::~Workers() {
    // The subclass part is already destroyed, so Stop reaches the empty JoinThreads of this class:
    // a subclass with threads must call Stop in its own destructor.
    Stop();
}

void Workers::SetImages(std::unique_ptr<ImageDecoder> images) {
    images_ = std::move(images);
}

Workers::Ticket Workers::Post(std::function<void()> work, std::function<void()> thenOnMainThread, Lane lane) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->then = std::move(thenOnMainThread);
    {
        std::lock_guard lock(mutex_);
        if (Stopping()) {
            job->state = Job::Over;
            return job;
        }
        (lane == Lane::Low ? low_ : normal_).push_back(job);
    }
    changed_.notify_all();
    return job;
}

bool Workers::Done(const Ticket& job) {
    return !job || job->state == Job::Over;
}

bool Workers::TakeNext(Lane lane, Ticket& job) {
    auto& queue = lane == Lane::Low ? low_ : normal_;
    // Jobs that Wait claimed or Cancel dropped are still in the queue and are discarded here: from
    // Taken, Over, Queued the third is handed out and the queue ends up empty.
    while (!queue.empty()) {
        Ticket next = std::move(queue.front());
        queue.pop_front();
        if (next->state == Job::Queued) {
            next->state = Job::Taken;
            job = std::move(next);
            return true;
        }
    }
    return false;
}

void Workers::Run(const Ticket& job) {
    job->work();
    job->work = nullptr; // what it held goes with it, on the thread that ran it
    {
        std::lock_guard lock(mutex_);
        job->state = Job::Over;
        if (job->then && !job->cancelled && !Stopping())
            finished_.push_back(job);
    }
    changed_.notify_all();
}

void Workers::Wait(const Ticket& job) {
    if (!job)
        return;
    std::unique_lock lock(mutex_);
    if (job->state == Job::Queued) {
        job->state = Job::Taken; // nobody has it: this thread runs it (it stays in its queue, skipped there)
        lock.unlock();
        Run(job);
        return;
    }
    changed_.wait(lock, [&] { return job->state == Job::Over; });
}

void Workers::Cancel(const Ticket& job) {
    if (!job)
        return;
    std::unique_lock lock(mutex_);
    // Set even when the job is already Over, because its continuation may still sit in finished_,
    // where Pump checks this flag.
    job->cancelled = true;
    if (job->state == Job::Queued) {
        job->state = Job::Over;
        job->work = nullptr;
        return;
    }
    changed_.wait(lock, [&] { return job->state == Job::Over; });
}

void Workers::Pump() {
    if (!Threaded()) {
        Ticket job;
        if (pumping_ == Pumping::OneAFrame) {
            {
                std::lock_guard lock(mutex_);
                if (!TakeNext(Lane::Normal, job))
                    TakeNext(Lane::Low, job);
            }
            if (job)
                Run(job);
        } // stepped: the jobs wait for RunAll or for someone to wait for them
    }
    std::vector<Ticket> finished;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so that continuations run unlocked and may post or cancel jobs; those
        // finishing meanwhile wait for the next Pump.
        finished.swap(finished_);
    }
    for (auto& job : finished)
        if (!job->cancelled) {
            auto then = std::move(job->then);
            then();
        }
}

void Workers::RunAll() {
    for (;;) {
        Ticket job;
        {
            std::unique_lock lock(mutex_);
            if (!TakeNext(Lane::Normal, job) && !TakeNext(Lane::Low, job)) {
                // and what the threads have on hand, which may post more
                changed_.wait(lock, [&] { return running_ == 0; });
                if (normal_.empty() && low_.empty())
                    break;
                continue;
            }
        }
        Run(job);
    }
    Pump();
}

void Workers::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_.store(true, std::memory_order_release);
        // A job that Wait claimed may still be in its queue; it keeps its state, since Run will
        // mark it Over.
        for (auto* queue : {&normal_, &low_}) {
            for (auto& job : *queue)
                if (job->state == Job::Queued) {
                    job->state = Job::Over;
                    job->work = nullptr;
                }
            queue->clear();
        }
        finished_.clear();
    }
    changed_.notify_all();
    JoinThreads();
}

bool Workers::Pause(std::chrono::milliseconds pause, const std::function<bool()>& cancelled) {
    std::unique_lock lock(mutex_);
    // The condition runs with the mutex held, so `cancelled` must not call back into Post, Wait or
    // Wake.
    return !changed_.wait_for(lock, pause, [&] { return Stopping() || (cancelled && cancelled()); });
}

void Workers::Wake() {
    {
        std::lock_guard lock(mutex_); // so a job between its look and its wait cannot miss it
    }
    changed_.notify_all();
}

void Workers::WorkerLoop(Lane lane) {
    std::unique_lock lock(mutex_);
    for (;;) {
        Ticket job;
        changed_.wait(lock, [&] { return Stopping() || TakeNext(lane, job); });
        if (!job)
            return;
        // Counted before the lock that claimed the job is released, so RunAll cannot see empty
        // queues and a zero count while a job is in hand.
        ++running_;
        lock.unlock();
        Run(job);
        lock.lock();
        --running_;
        // The wake inside Run came before the count dropped, so RunAll needs this one.
        if (running_ == 0)
            changed_.notify_all();
    }
}

} // namespace engine
