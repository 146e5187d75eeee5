#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The serial port and QProcess want the event machinery of a Qt application on the thread that
// uses them, as in the programs.
class QtApplication : public ::testing::Environment {
public:
    void SetUp() override { application_ = std::make_unique<QCoreApplication>(argc_, argv_); }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[14] = "pandrel_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> application_;
};

[[maybe_unused]] const ::testing::Environment* const kApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

} // namespace
