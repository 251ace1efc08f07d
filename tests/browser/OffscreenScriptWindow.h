#pragma once
// A browse window for the script interpreter without a screen: it keeps the alias and whether the window
// has its border, and finds a host window only where Host says.
#include "ScriptWindow.h"

#include <optional>
#include <string>
#include <string_view>

class OffscreenScriptWindow final : public ScriptWindow {
public:
    void SetDatabaseName(std::string_view alias) override { Alias = alias; }
    void SetCaption(std::string_view) override {}
    void SetBorderNone() override { Border = false; }
    bool HasBorder() const override { return Border; }
    void SetTop(int) override {}
    void SetLeft(int) override {}
    void SetHeight(int) override {}
    void SetWidth(int) override {}
    int ScreenWidth() const override { return 1024; }
    int ScreenHeight() const override { return 768; }
    std::optional<TRect> FindHostWindow(std::string_view) const override { return Host; }

    std::string Alias;
    bool Border = true;
    std::optional<TRect> Host;
};
