#pragma once
// A report window shown with a report of a chosen number of pages, printing to a fake printer that the
// test can look at; and the page numbers a printed sheet holds.
#include "ReportTestSupport.h"
#include "TempFolder.h"

#include "FakePrinter.h"

#include <QFrame>
#include <QRegularExpression>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// A fake printer that lets a test act when a sheet is started.
class HookedPrinter : public FakePrinter {
public:
    std::function<void()> OnNewPage;
    void NewPage() override
    {
        FakePrinter::NewPage();
        if (OnNewPage)
            OnNewPage();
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
