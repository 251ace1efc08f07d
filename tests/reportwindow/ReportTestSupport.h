#pragma once
// What the report window's tests share: a screen the window fits on, running one call of the library
// with actions on its window, and finding the window's controls by their names.
#include "OffscreenScreen.h"
#include "PagewrightP.h"
#include "WindowTesting.h"

#include "FakePrinter.h"

#include <QAbstractButton>

#include <functional>
#include <string>

inline const bool kLargeScreen = UseOffscreenScreen(1280, 1024);

// The loads of the tests print to a fake printer.
inline const bool kTestPrinter = [] {
    SetPrinterSelector([] { return std::make_unique<FakePrinter>(); });
    return true;
}();

using OnReportWindow = OnWindow<TReportForm, &ReportForm>;

template <class Control = QWidget>
Control* Find(QWidget& form, const char* name)
{
    Control* const control = form.findChild<Control*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// A click on a control as the user makes it: a button's click, or the mouse on a picture.
inline void ClickNamed(QWidget& form, const char* name)
{
    QWidget* const control = Find(form, name);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->click();
    else if (control)
        Click(control);
}

// Makes the call through Call (ZuReportN1 or ZuReportN2); Act runs on the window after its activation,
// then the window closes as by its close box.
inline void RunReportCall(const std::function<void()>& call, const std::function<void(TReportForm&)>& act)
{
    OnReportWindow once([](TReportForm&) { return true; },
                        [&](TReportForm& form) {
                            AfterActivation(form, [&form, &act] {
                                act(form);
                                form.reject();
                            });
                        });
    call();
    EXPECT_TRUE(once.Done());
}
