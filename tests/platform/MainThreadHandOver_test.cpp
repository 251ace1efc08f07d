// The worker may hand steps over ahead of the main thread: they still run one at a time in their order,
// a waited-for step has run with every one before it, and a failing step refuses those waiting behind it
// while the worker's last step still runs.
#include "MainThreadHandOver.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(MainThreadHandOver, StepsHandedOverAheadRunInTheirOrderAndAWaitCoversThemAll)
{
    const auto handOver = std::make_shared<MainThreadHandOver>([] {});
    std::vector<int> ran; // main thread
    std::vector<int> seenByWorker;
    bool passed = true;
    std::thread worker([&] {
        const int steps = static_cast<int>(MainThreadHandOver::WaitingSteps) * 3;
        for (int i = 0; i < steps; ++i)
            passed = handOver->Pass([&ran, i] { ran.push_back(i); }, i == steps - 1) && passed;
        seenByWorker = ran; // the last step was waited for
        handOver->PassLast([&ran] { ran.push_back(-1); });
    });
    handOver->RunUntilLast();
    worker.join();

    EXPECT_TRUE(passed);
    std::vector<int> expected;
    for (int i = 0; i < static_cast<int>(MainThreadHandOver::WaitingSteps) * 3; ++i)
        expected.push_back(i);
    EXPECT_EQ(seenByWorker, expected);
    expected.push_back(-1);
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(handOver->Error(), nullptr);
}

TEST(MainThreadHandOver, AFailingStepRefusesTheStepsBehindItButNotTheLast)
{
    const auto handOver = std::make_shared<MainThreadHandOver>([] {});
    std::vector<std::string> ran; // main thread
    bool laterPassed = true;
    std::thread worker([&] {
        handOver->Pass([&ran] {
            ran.push_back("failing");
            throw std::runtime_error("the step failed");
        }, false);
        // Handed over before or after the failure: none of these runs, and the wait reports it.
        handOver->Pass([&ran] { ran.push_back("behind"); }, false);
        laterPassed = handOver->Pass([&ran] { ran.push_back("waited for"); }, true);
        handOver->PassLast([&ran] { ran.push_back("last"); });
    });
    handOver->RunUntilLast();
    worker.join();

    EXPECT_EQ(ran, (std::vector<std::string>{"failing", "last"}));
    EXPECT_FALSE(laterPassed);
    ASSERT_NE(handOver->Error(), nullptr);
    EXPECT_THROW(std::rethrow_exception(handOver->Error()), std::runtime_error);
}

} // namespace
