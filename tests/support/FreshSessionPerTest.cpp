#include "descriptions/DescriptionReader.h"
#include "logic/DeviceSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// Every test starts with a device session and a description reader of its own, so that no test
// sees the device, the values, the password or the base registers another test left behind.

namespace {

class FreshSessionPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        session_ = std::make_unique<DeviceSession>();
        reader_ = std::make_unique<DescriptionReader>();
        useSession_.emplace(*session_);
        useReader_.emplace(*reader_);
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        useReader_.reset();
        useSession_.reset();
        reader_.reset();
        session_.reset();
    }

private:
    std::unique_ptr<DeviceSession> session_;
    std::unique_ptr<DescriptionReader> reader_;
    std::optional<UseSession> useSession_;
    std::optional<UseDescriptionReader> useReader_;
};

// GoogleTest owns the listener once appended.
const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSessionPerTest);
    return true;
}();

} // namespace
