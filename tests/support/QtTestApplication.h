#pragma once
// The Qt application a test program needs, made once per program after the font aliases are installed,
// as the system's own start does. A test program registers the kind it needs:
//   const auto* const kApplication = testing::AddGlobalTestEnvironment(new QtTestApplication<QApplication>);
#include "FontAliases.h"

#include <gtest/gtest.h>

#include <memory>

template <class Application>
class QtTestApplication : public testing::Environment {
public:
    void SetUp() override
    {
        InstallFontAliases();
        static int argc = 1;
        static char name[] = "ledgerlens-test";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<Application>(argc, argv);
    }
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<Application> application_;
};
