#pragma once
// The Qt GUI application that font and painting tests need, made once per test program after the font
// aliases are installed, as the system's own start does.
#include "FontAliases.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

class GuiApplication : public testing::Environment {
public:
    void SetUp() override
    {
        InstallFontAliases();
        static int argc = 1;
        static char name[] = "platform-test";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<QGuiApplication> application_;
};

inline testing::Environment* const kGuiApplication = testing::AddGlobalTestEnvironment(new GuiApplication);
