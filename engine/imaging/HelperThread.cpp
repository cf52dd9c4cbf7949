/*
 * Runs one job at a time on a background thread shared by its callers. TryStart claims the thread
 * and hands over a job, Loop runs it, and Finish waits for its end and releases the claim. Each
 * successful TryStart needs a Finish, or later ones are refused.
 */
#include "engine/imaging/HelperThread.h"

#include <system_error>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

HelperThread* HelperThread::Shared()
{
    static HelperThread* const helper = []() -> HelperThread* {
        // An unknown core count is reported as 0 and also yields no helper.
        if (std::thread::hardware_concurrency() < 2)
            return nullptr;
        static HelperThread shared;
        return shared.fThread.joinable() ? &shared : nullptr;
    }();
    return helper;
}

HelperThread::HelperThread()
{
    try {
        fThread = std::thread([this] { Loop(); });
    } catch (const std::system_error&) {
        // No thread to be had: Shared() hands out none.
    }
}

HelperThread::~HelperThread()
{
    if (!fThread.joinable())
        return;
    {
        // Setting the flag under the lock keeps Loop from missing it between its test and its
        // sleep.
        std::lock_guard lock(fMutex);
        fStop = true;
    }
    fWake.notify_one();
    fThread.join();
}

bool HelperThread::TryStart(Job job, void* data)
{
    if (fClaimed.exchange(true, std::memory_order_acquire))
        return false;
    {
        std::lock_guard lock(fMutex);
        fJob = job;
        fData = data;
        // Set here rather than in Loop, so a Finish that arrives before the thread wakes still
        // waits.
        fRunning = true;
    }
    fWake.notify_one();
    return true;
}

void HelperThread::Finish()
{
    {
        std::unique_lock lock(fMutex);
        fDone.wait(lock, [this] { return !fRunning; });
    }
    // Pairs with the acquire in TryStart: the next claimant sees all that was done under this
    // claim.
    fClaimed.store(false, std::memory_order_release);
}

void HelperThread::Loop()
{
    std::unique_lock lock(fMutex);
    for (;;) {
        fWake.wait(lock, [this] { return fStop || fJob; });
        if (fStop)
            return;
        const Job job = fJob;
        void* const data = fData;
        // Cleared so the next wait does not run the same job again.
        fJob = nullptr;
        // The job runs unlocked, so Finish can take the mutex and sleep meanwhile.
        lock.unlock();
        job(data);
        fJobsRun.fetch_add(1, std::memory_order_relaxed);
        lock.lock();
        fRunning = false;
        fDone.notify_all();
    }
}

void HelperThread::WaitFor(const std::atomic<uint32_t>& seq, uint32_t value, int spins)
{
    for (int i = 0; i < spins; ++i) {
        if (seq.load(std::memory_order_acquire) == value)
            return;
#if defined(__SSE2__)
        _mm_pause();
#endif
    }
    // After spinning, sleeps until seq differs from the value just read; whoever changes seq must
    // also notify it.
    for (;;) {
        const uint32_t now = seq.load(std::memory_order_acquire);
        if (now == value)
            return;
        seq.wait(now, std::memory_order_acquire);
    }
}
