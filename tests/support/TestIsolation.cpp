#include "tests/support/TestIsolation.h"

#include <gtest/gtest.h>


namespace {

struct Registrations {
    TestResetFunction reset = nullptr;
    std::vector<TestCountFunction> counts;
};

Registrations& Get() {
    static Registrations r;
    return r;
}


// The reset also runs after each test, so that what a test leaves in caches the reset empties
// is not taken for a leak; whatever is still held after it is.
class IsolationListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        if (Get().reset) Get().reset();
        m_kBefore = TestTakeCounts();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        if (Get().reset) Get().reset();
        TestExpectCountsAsBefore(m_kBefore);
    }

    std::map<std::string, long long> m_kBefore;
};

}  // namespace

std::map<std::string, long long> TestTakeCounts() {
    TestCounts out;
    for (TestCountFunction count : Get().counts) count(out);
    std::map<std::string, long long> counts;
    for (const auto& [name, value] : out) counts[name] += value;
    return counts;
}

void TestExpectCountsAsBefore(const std::map<std::string, long long>& before) {
    for (const auto& [name, value] : TestTakeCounts()) {
        const auto found = before.find(name);
        const long long was = found == before.end() ? 0 : found->second;
        EXPECT_EQ(value, was) << name << " is not back where it was before the test: something it made leaked";
    }
}

void TestSetReset(TestResetFunction reset) { Get().reset = reset; }

void TestAddLeakCount(TestCountFunction count) { Get().counts.push_back(count); }

void TestInstallIsolation() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new IsolationListener);
}
