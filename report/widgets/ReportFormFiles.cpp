// TReportForm: creation, activation, closing and destruction; the settings file and the logo; loading
// the grid file; the grouping file.
#include "PagewrightP.h"

#include "Application.h"
#include "Codec.h"
#include "FileDeletion.h"
#include "FileError.h"
#include "FileWriting.h"
#include "GridFileReader.h"
#include "GroupFile.h"
#include "IniFile.h"
#include "MessageService.h"
#include "MergeRenderer.h"
#include "ReportRenderer.h"
#include "SystemPrinter.h"
#include "TextFile.h"
#include "WindowsPath.h"
#include "ZuLib.h"

#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include <malloc.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr char SettingsFile[] = ".\\Pagewright.ini";
constexpr char GroupingFile[] = ".\\LEDGERLENS.ADDED";
constexpr char SettingsSection[] = "USER";
constexpr char LogoKey[] = "LOGO-FILE";
constexpr char PreparingText[] = "Preparing....";
// What a new settings file holds.
constexpr std::string_view NewSettings = "[USER]\r\nLOGO-FILE=\r\n";

// The error of a load, naming the file when its own text does not.
std::runtime_error LoadError(const fs::path& file, const std::exception& error)
{
    const std::string name = FileNameText(file);
    const std::string text = dynamic_cast<const std::bad_alloc*>(&error) ? NotEnoughMemory : error.what();
    if (text.find(name) != std::string::npos)
        return std::runtime_error(text);
    return std::runtime_error("\"" + name + "\": " + text);
}

PrinterSelector& CurrentPrinterSelector()
{
    static PrinterSelector selector;
    return selector;
}

} // namespace

PrinterSelector SetPrinterSelector(PrinterSelector selector)
{
    return std::exchange(CurrentPrinterSelector(), std::move(selector));
}

std::unique_ptr<Printer> SelectPrinter()
{
    if (CurrentPrinterSelector())
        return CurrentPrinterSelector()();
    return SelectDefaultPrinter();
}

fs::path AbsoluteFileName(std::string_view windowsName)
{
    const fs::path resolved = ResolvePath(windowsName);
    std::error_code error;
    const fs::path absolute = fs::absolute(resolved, error);
    return error ? resolved : absolute.lexically_normal();
}

void TReportForm::FormCreate()
{
    // The folder of the call holds the settings and grouping files; a later change of the current
    // folder moves neither.
    SettingsFileName = AbsoluteFileName(SettingsFile);
    GroupFileName = AbsoluteFileName(GroupingFile);
}

void TReportForm::FormActivate()
{
    ProgressLabel->setText(PreparingText);
    LoadLogo(ReadLogoSetting());
    RadioButton1->setChecked(true);
    PrintingPageLabel->clear();
    RepaintOnScreen();
    raise();
    activateWindow();
    LoadGridFile(FileName);
    ProgressPanel->hide();
}

void TReportForm::FormClose() {}

void TReportForm::FormDestroy()
{
    // Only a file that was read and shown is consumed; a link is never followed.
    if (shownFileRead_)
        DeleteRegularFile(FileName);
}

std::string TReportForm::ReadLogoSetting()
{
    // The settings file is only ever a regular file of its own: a missing one is made new, never
    // through a link, and anything else in its place (a link, dangling or not, a folder, a FIFO) is
    // neither read nor written.
    std::error_code error;
    const fs::file_status status = fs::symlink_status(SettingsFileName, error);
    if (fs::is_regular_file(status))
        return IniFile(SettingsFileName, LinkRule::Refuse).ReadString(SettingsSection, LogoKey, "");
    if (!fs::exists(status)) {
        const int created = CreateNewFile(SettingsFileName, NewSettings, 0644);
        // A folder that cannot take the file leaves the defaults without a word.
        if (created != EEXIST && created != ELOOP)
            return {};
    }
    Messages().ShowMessage("\"" + FileNameText(SettingsFileName) +
                           "\" is not a regular file; the default settings are used.");
    return {};
}

void TReportForm::LoadLogo(const std::string& logoFile)
{
    if (logoFile.empty())
        return;
    const fs::path file = ResolvePath(logoFile);
    std::error_code error;
    if (!fs::exists(file, error))
        return; // a logo that is not there keeps the default without a word
    std::string bytes;
    try {
        // A folder, FIFO or device is refused without waiting on it; a large file is not read.
        bytes = ReadFileBytes(file, LinkRule::Follow, MaxPictureFileBytes);
    } catch (const FileError& error) {
        Messages().ShowMessage(std::string(error.what()) + "; the default logo is used.");
        return;
    }
    Picture logo(std::move(bytes));
    if (!IsReadableBitmap(logo)) {
        // The report still shows, with the default logo.
        Messages().ShowMessage("\"" + logoFile + "\" is not a readable bitmap; the default logo is used.");
        return;
    }
    Logo = logo;
    LogoImage->setPixmap(QPixmap::fromImage(Logo.Image()));
}

void TReportForm::ReleaseReport()
{
    shownFileRead_ = false;
    Pages.reset(); // it reads the report being released
    // Given back, not only emptied: after a load that ran out of memory the window must draw again.
    std::vector<std::string>().swap(CurrentReport.Titles);
    std::vector<ReportObject>().swap(CurrentReport.Objects);
    std::vector<std::string>().swap(CurrentReport.MergeItems);
    CurrentReport.HasMergeFile = false;
    CurrentReport.FirstHeader = false;
    PageCount = 0;
    PageIndex = 0;
    Zoom = 0;
    Image2->clear();
    Image2->hide();
    CurrentPagePanel->clear();
    TotalPagePanel->clear();
}

void TReportForm::LoadGridFile(const fs::path& File)
{
    ReleaseReport();
    PrintCancelButton->setEnabled(false);
    try {
        PaintPacer pacer;
        const auto progress = [this, &pacer](int rows, int position) {
            if (position == 0) {
                ProgressBar1->setRange(0, rows);
                ProgressBar1->show();
                pacer.Restart();
            }
            // A grid's last row always shows: the bar stays full until the next grid begins.
            if (position < rows && !pacer.Due())
                return;
            ProgressBar1->setValue(position);
            ProgressBar1->repaint();
        };
        if (!::LoadGridFile(CurrentReport, File, progress,
                            [](const std::string& text) { Messages().ShowMessage(text); }))
            return; // a missing file: the window stays empty, without a message
        // The system's default printer at every load: a printer chosen in the print dialog holds until then.
        printer_ = SelectPrinter();
        Probe = ProbePrinter(printer_.get(), CurrentReport.Merge,
                             [](const std::string& text) { Messages().ShowMessage(text); });
        // Checked from the code: no click handler runs. One page per view leaves the choice as it is.
        if (CurrentReport.SheetsPerPage == 2)
            RadioButton2->setChecked(true);
        else if (CurrentReport.SheetsPerPage == 4)
            RadioButton3->setChecked(true);
        SizeObjectArrays(CurrentReport);
        ReadMergeFile(CurrentReport);
        ReportDrawButtonClick();
    } catch (const std::exception& error) {
        // The file stays on disk: only a file that was read and shown is consumed.
        ReleaseReport();
        // The heap's free room goes back to the system, so that drawing the window again finds it.
        ::malloc_trim(0);
        throw LoadError(File, error);
    }
    shownFileRead_ = true;
}

void TReportForm::ReportDrawButtonClick()
{
    ReportGrid->hide();
    PageCount = 0;
    PageIndex = 0;
    Image2->hide();
    if (CurrentReport.HasMergeFile) {
        // Merge mode lays its pages out from the merge file's fields, one page per view.
        Pages = std::make_unique<MergeRenderer>(CurrentReport, *printer_, Probe, BaseSheet,
                                                [](const std::string& text) { Messages().ShowMessage(text); });
        Pages->BuildPages();
        SheetMode = 1;
    } else {
        ReportFrame frame = DefaultReportFrame();
        frame.TitleFont = TitleFont;
        frame.SubTitleFont = SubTitleFont;
        frame.Logo = Logo;
        auto owned = std::make_unique<ReportRenderer>(CurrentReport, *printer_, Probe, Pictures, std::move(frame));
        ReportRenderer& renderer = *owned;
        Pages = std::move(owned);
        renderer.PageCounted = [this](int pages) { ShowCountedPages(pages); };
        renderer.BuildPages();
        renderer.PageCounted = nullptr;
    }
    PageCount = Pages->PageTotal();
    FromPage = 1;
    ToPage = PageCount;
    const std::string total = FormatNumber(PageCount, "#,###");
    CurrentPagePanel->setText(ToQString(FormatNumber(1, "#,###")));
    TotalPagePanel->setText(ToQString(total));
    PrintingPageLabel->setText("page : " + ToQString(total).trimmed());
    PrintDialog1.MinPage = 1;
    PrintDialog1.MaxPage = PageTotal();
    if (RadioButton1->isChecked())
        PaintPageImage();
    else if (RadioButton2->isChecked())
        Images2ButtonClick();
    else if (RadioButton3->isChecked())
        Images4ButtonClick();
}

// ---- The grouping file --------------------------------------------------------------------------------

void TReportForm::AddToGroupFile() { ::AddToGroupFile(FileName, GroupFileName); }

void TReportForm::DeleteGroupFile() { ::DeleteGroupFile(GroupFileName); }

void TReportForm::ViewGroupFile() { ShowFile(GroupFileName); }

void TReportForm::ShowFile(const fs::path& file)
{
    FileName = file;
    PrintingPageLabel->clear();
    ReleaseReport();
    repaint();
    LoadGridFile(FileName);
    ProgressPanel->hide();
}

void TReportForm::GroupAddButtonClick() { AddToGroupFile(); }

void TReportForm::GroupDelButtonClick() { DeleteGroupFile(); }

void TReportForm::GroupViewButtonClick() { ViewGroupFile(); }

void TReportForm::OriginalButtonClick() { ShowFile(OriginalFileName); }
