#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// One thread besides the drawing one, kept for the life of the process, that runs one job at a
// time for whoever claims it first.
class HelperThread {
public:
    using Job = void (*)(void* data);

    // The process's helper; null on a machine of one processor, or when no thread could be
    // had.
    static HelperThread* Shared();

    // Starts job(data) on the helper unless another caller holds it: false then, and nothing
    // runs. Every start is followed by Finish.
    bool TryStart(Job job, void* data);
    // Waits until the job started last has returned, and lets the helper go.
    void Finish();
    // How many jobs have returned.
    uint64_t JobsRun() const { return fJobsRun.load(std::memory_order_relaxed); }

    // Waits until seq holds value: spins times round a short pause, then asleep until another
    // thread stores and notifies.
    static void WaitFor(const std::atomic<uint32_t>& seq, uint32_t value, int spins);

    ~HelperThread();

private:
    HelperThread();
    void Loop();

    std::mutex fMutex;
    std::condition_variable fWake;
    std::condition_variable fDone;
    Job fJob = nullptr;
    void* fData = nullptr;
    bool fRunning = false;
    bool fStop = false;
    std::atomic<bool> fClaimed {false};
    std::atomic<uint64_t> fJobsRun {0};
    std::thread fThread;
};
