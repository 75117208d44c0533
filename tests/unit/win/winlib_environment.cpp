// The window library's tests run with what a program's start-up gives it: an empty configuration
// store and function-table set. The reports stay with the test runner's sink.
#include <gtest/gtest.h>

#include <optional>

#include "swin/wco.h"
#include "win/pfu.h"

namespace {

class winlib_environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        config_.emplace();
        system_config = config_->get();
        function_tables = pfu_create();
        ASSERT_NE(system_config, nullptr);
        ASSERT_NE(function_tables, nullptr);
    }
    void TearDown() override
    {
        if (function_tables) pfu_destroy(&function_tables);
        system_config = nullptr;
        config_.reset();
    }

private:
    std::optional<wco_owner> config_;
};

const auto* registered = ::testing::AddGlobalTestEnvironment(new winlib_environment);

}  // namespace
