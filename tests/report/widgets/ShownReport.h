#pragma once
// What the report window's tests share: a screen the window fits on, a fake printer for every load,
// running one call of the library with actions on its window, finding the window's controls by their
// names; a window shown with a report of a chosen number of pages, printing to a fake printer that the
// test can look at; and the page numbers a printed sheet holds.
#include "FakePrinter.h"
#include "OffscreenScreen.h"
#include "PagewrightP.h"
#include "TempFolder.h"
#include "WindowTesting.h"

#include <QAbstractButton>
#include <QFrame>
#include <QRegularExpression>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// A report of one list whose "<SKIP>" lines end its pages: exactly `pages` pages, each with its own line.
inline std::string PagedReport(int pages)
{
    std::string text = "<TITLES>^PAGED REPORT\r\n<BEGINLISTBOX>\r\n";
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            text += "<SKIP>\r\n";
        text += "LINE OF PAGE " + std::to_string(page) + "\r\n";
    }
    return text + "<END>\r\n";
}

// The page numbers whose footers a printed page or sheet holds, in drawing order.
inline std::vector<int> PageNumbersOn(const Recording& page)
{
    std::vector<int> numbers;
    static const QRegularExpression footer("PAGE : (\\d+)");
    auto match = footer.globalMatch(QString::fromStdString(page.Dump()));
    while (match.hasNext())
        numbers.push_back(match.next().captured(1).toInt());
    return numbers;
}

// A fake printer that lets a test act when a sheet is started or a job has ended.
class HookedPrinter : public FakePrinter {
public:
    std::function<void()> OnNewPage;
    std::function<void()> OnEndDoc;
    void NewPage() override
    {
        FakePrinter::NewPage();
        if (OnNewPage)
            OnNewPage();
    }
    void EndDoc() override
    {
        FakePrinter::EndDoc();
        if (OnEndDoc)
            OnEndDoc();
    }
};

// The window shown, in a folder of its own, with a report of `pages` pages laid out; it prints to a
// HookedPrinter, or to the printer that select makes.
class ShownReport {
public:
    explicit ShownReport(int pages, PrinterSelector select = {}) : ShownReport(PagedReport(pages), std::move(select)) {}
    // The window showing a grid file of this text.
    explicit ShownReport(const std::string& report, PrinterSelector select = {})
        : folder_(MakeTempFolder("report-shown")), inFolder_(folder_)
    {
        const std::filesystem::path file = folder_ / "report.grd";
        std::ofstream(file, std::ios::binary) << report;
        if (!select)
            select = [this] {
                auto printer = std::make_unique<HookedPrinter>();
                printer_ = printer.get();
                return printer;
            };
        previous_ = SetPrinterSelector(std::move(select));
        form_ = std::make_unique<TReportForm>();
        form_->FileName = form_->OriginalFileName = file;
        form_->show();
        WaitFor([this] { return form_->HasReport() && form_->ProgressPanel->isHidden(); }, 10000);
    }
    ~ShownReport()
    {
        form_.reset();
        SetPrinterSelector(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    TReportForm& form() { return *form_; }
    HookedPrinter& printer() { return *printer_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    InFolder inFolder_;
    PrinterSelector previous_;
    HookedPrinter* printer_ = nullptr;
    std::unique_ptr<TReportForm> form_;
};
