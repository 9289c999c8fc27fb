// The files that finish beside the keyer: never more at once than the jobs allow, each one
// finished, and the first failure told with its file's name.

#include "cli/process/finishing_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "wave/sample_sink.h"

namespace tolvek {
namespace {

// How many outputs are finishing now, the most there ever were, and how many finished.
struct Census {
    std::atomic<int> now{0};
    std::atomic<int> most{0};
    std::atomic<int> finished{0};
};

// An output that takes a while to finish, or fails.
class SlowOutput final : public JobOutput {
public:
    SlowOutput(Census& census, bool fails) : census_(census), fails_(fails) {}

    SampleSink& Begin(std::int32_t, std::optional<std::int64_t>) override {
        throw std::logic_error("not begun here");
    }
    void Finish(std::int64_t, std::int32_t, JobEnding) override {
        const int now = ++census_.now;
        int most = census_.most;
        while (now > most && !census_.most.compare_exchange_weak(most, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        --census_.now;
        if (fails_) {
            throw std::runtime_error("the disk is full");
        }
        ++census_.finished;
    }
    std::int64_t SampleLimit() const override { return 0; }

private:
    Census& census_;
    bool fails_;
};

// Beside the keyer, or by the keyer itself when no encoder is spare.
TEST(FinishingGroup, NeverMoreFinishAtOnceThanTheJobs) {
    for (const int jobs : {1, 2, 3, 5}) {
        Census census;
        cli::EncoderPool pool(jobs);
        {
            cli::FinishingGroup first(pool);
            cli::FinishingGroup second(pool);
            for (int k = 0; k < 12; ++k) {
                (k % 2 == 0 ? first : second)
                    .Hand(std::make_unique<SlowOutput>(census, false), 0, 8000,
                          "teil-" + std::to_string(k));
            }
            first.Wait();
            EXPECT_TRUE(first.Done());
        }
        EXPECT_EQ(census.finished, 12) << jobs;
        EXPECT_LE(census.most, jobs) << jobs;
    }
}

TEST(FinishingGroup, TheFirstFailureIsToldWithItsFileAndTheOthersStillFinish) {
    Census census;
    cli::EncoderPool pool(3);
    cli::FinishingGroup group(pool);
    group.Hand(std::make_unique<SlowOutput>(census, false), 0, 8000, "buch-01.mp3");
    group.Hand(std::make_unique<SlowOutput>(census, true), 0, 8000, "buch-02.mp3");
    group.Hand(std::make_unique<SlowOutput>(census, false), 0, 8000, "buch-03.mp3");
    try {
        group.Wait();
        ADD_FAILURE() << "the failure was not told";
    } catch (const cli::FinishFailure& failure) {
        EXPECT_EQ(failure.path(), "buch-02.mp3");
        EXPECT_THROW(std::rethrow_exception(failure.failure()), std::runtime_error);
    }
    EXPECT_EQ(census.finished, 2);
    // A file handed after the failure is refused by it, and left unfinished.
    EXPECT_THROW(group.Hand(std::make_unique<SlowOutput>(census, false), 0, 8000, "buch-04.mp3"),
                 cli::FinishFailure);
    EXPECT_EQ(census.finished, 2);
}

TEST(FinishingGroup, WithOneJobAFileFinishesOnTheSpotAndItsFailureIsItsOwn) {
    Census census;
    cli::EncoderPool pool(1);
    cli::FinishingGroup group(pool);
    group.Hand(std::make_unique<SlowOutput>(census, false), 0, 8000, "buch-01.mp3");
    EXPECT_EQ(census.finished, 1);
    EXPECT_THROW(group.Hand(std::make_unique<SlowOutput>(census, true), 0, 8000, "buch-02.mp3"),
                 std::runtime_error);
}

}  // namespace
}  // namespace tolvek
