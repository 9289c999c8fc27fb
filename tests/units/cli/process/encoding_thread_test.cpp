/*
 * Drives samples from a writing side through a bounded queue of blocks to a target served by
 * another thread. The cases cover order, a failing target, a full queue, and an end with and
 * without Finish; the last one works on the queue alone. The target's received samples have no
 * lock of their own, so the tests read them only after Finish or after the thread object is gone.
 */
#include "cli/process/encoding_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>

#include "cli/process/sample_block_queue.h"
#include "memory_sink.h"

namespace tolvek::cli {
namespace {

// Keeps what it is given; fails on the block given number fail_at (1, 2, ...), and can be
// held shut until Open.
class TestTarget : public test::MemorySink {
public:
    explicit TestTarget(int fail_at = 0, bool shut = false) : fail_at_(fail_at), shut_(shut) {}

    // The lock covers only the wait for Open. Blocks are counted before the check, so the count
    // starts at 1 and a fail_at of 0 never fails; a failing block is not kept.
    void WriteSamples(std::span<const std::int16_t> samples) override {
        {
            std::unique_lock lock(mutex_);
            opened_.wait(lock, [this] { return !shut_; });
        }
        if (++blocks_ == fail_at_) {
            throw std::runtime_error("target failed");
        }
        MemorySink::WriteSamples(samples);
    }
    void WriteSilence(std::int64_t) override { ADD_FAILURE() << "silence goes out as samples"; }

    void Open() {
        const std::lock_guard lock(mutex_);
        shut_ = false;
        opened_.notify_all();
    }

private:
    int fail_at_;
    int blocks_ = 0;
    std::mutex mutex_;
    std::condition_variable opened_;
    bool shut_;
};

std::vector<std::int16_t> Ramp(std::size_t size, std::int16_t first) {
    std::vector<std::int16_t> samples(size);
    std::iota(samples.begin(), samples.end(), first);
    return samples;
}

TEST(EncodingThreadTest, TheTargetGetsEverySampleInOrder) {
    TestTarget target;
    std::vector<std::int16_t> expected;
    {
        EncodingThread thread(target, 100, 2);
        // Sizes below, at and above the block size of 100, and an empty write. With three times as
        // much silence they make 1548 samples, so the last 48 fill no block and need Finish to
        // reach the target.
        for (const std::size_t size : {1U, 99U, 250U, 0U, 37U}) {
            const std::vector<std::int16_t> samples = Ramp(size, static_cast<std::int16_t>(size));
            thread.WriteSamples(samples);
            expected.insert(expected.end(), samples.begin(), samples.end());
            thread.WriteSilence(static_cast<std::int64_t>(size) * 3);
            expected.insert(expected.end(), size * 3, 0);
        }
        thread.Finish();
    }
    EXPECT_EQ(target.received, expected);
}

TEST(EncodingThreadTest, AFailingTargetReachesTheWritingSideAndFinish) {
    TestTarget target(3);
    EncodingThread thread(target, 10, 2);
    const std::vector<std::int16_t> block = Ramp(10, 0);
    bool raised = false;
    // The target fails on the other thread, so which write reports it depends on timing; the bound
    // keeps the loop from running forever if none does.
    for (int k = 0; k < 1000 && !raised; ++k) {
        try {
            thread.WriteSamples(block);
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "target failed");
            raised = true;
        }
    }
    EXPECT_TRUE(raised);
    // The failure stays: later writes and Finish raise it again. Only the two blocks before the
    // third were kept, 20 samples.
    EXPECT_THROW(thread.WriteSamples(block), std::runtime_error);
    EXPECT_THROW(thread.Finish(), std::runtime_error);
    EXPECT_EQ(target.received.size(), 20U);
}

TEST(EncodingThreadTest, TheWritingSideWaitsWhenTheQueueIsFullAndMemoryStaysBounded) {
    TestTarget target(0, true);
    EncodingThread thread(target, 10, 3);
    std::atomic<int> written{0};
    std::thread writer([&] {
        const std::vector<std::int16_t> block = Ramp(10, 0);
        for (int k = 0; k < 50; ++k) {
            thread.WriteSamples(block);
            ++written;
        }
    });
    // A slow machine can only make the count smaller, so the sleep cannot fail the check below by
    // being too short.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // One block in the target's hands, three queued, one waiting to be queued.
    EXPECT_LE(written.load(), 5);
    // The writer is still blocked on the full queue, so joining it before opening the target would
    // hang.
    target.Open();
    writer.join();
    thread.Finish();
    EXPECT_EQ(target.received.size(), 500U);
}

TEST(EncodingThreadTest, EndingWithoutFinishStopsTheThreadWithoutWaitingForTheQueue) {
    TestTarget target;
    {
        EncodingThread thread(target, 10, 4);
        thread.WriteSamples(Ramp(35, 0));
    }
    // Whatever reached the target came whole and in order.
    EXPECT_EQ(target.received.size() % 10, 0U);
    // 35 samples make three whole blocks of 10; the 5 left over are not delivered without Finish.
    EXPECT_LE(target.received.size(), 30U);
}

TEST(SampleBlockQueueTest, CloseLetsTheRestBeTakenAndGiveUpWakesTheProducer) {
    SampleBlockQueue queue(1);
    ASSERT_TRUE(queue.Push({1, 2}));
    queue.Close();
    EXPECT_EQ(queue.Pop(), (SampleBlock{1, 2}));
    EXPECT_EQ(queue.Pop(), std::nullopt);

    SampleBlockQueue full(1);
    ASSERT_TRUE(full.Push({1}));
    std::thread consumer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        full.GiveUp();
    });
    // The only place is taken, so this push waits until GiveUp makes it return false. Unlike
    // Close, GiveUp also drops the block already queued.
    EXPECT_FALSE(full.Push({2}));
    consumer.join();
    EXPECT_EQ(full.Pop(), std::nullopt);
}

}  // namespace
}  // namespace tolvek::cli
