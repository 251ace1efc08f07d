// The report library's exported entry points. Each call makes one report window and frees it: the
// preview shows it modally, the print-only entry prints the report without showing it. No exception
// leaves them: an error is shown by the default error handler and the call returns.
#include "Pagewright.h"
#include "PagewrightP.h"

#include "Application.h"

#include <memory>
#include <string>

namespace {

template <class Run>
void ReportCall(const char* FileName, const PagewrightPicture* Images, int ImagesHigh, Run&& run) noexcept
{
    RunGuarded([&] {
        if (!ReadyForWindowCall("Pagewright: ZuReportN1, ZuReportN2 and ZuReportPrint"))
            return;
        // Freed on every way out; freeing deletes the file shown when it was read and shown.
        const auto form = std::make_unique<TReportForm>();
        TReportForm* const previous = ReportForm;
        ReportForm = form.get();
        struct RestorePrevious {
            TReportForm* previous;
            ~RestorePrevious() { ReportForm = previous; }
        } restore{previous};
        // Absolute now: a later change of the current folder must not make the window delete another file.
        form->FileName = form->OriginalFileName = AbsoluteFileName(FileName ? FileName : "");
        for (int i = 0; Images && i <= ImagesHigh; ++i) {
            const PagewrightPicture& image = Images[i];
            form->Pictures.push_back(image.Bytes && image.Size > 0
                                         ? Picture(std::string(reinterpret_cast<const char*>(image.Bytes),
                                                               static_cast<std::size_t>(image.Size)))
                                         : Picture());
        }
        run(*form);
    });
}

} // namespace

extern "C" void ZuReportN1(const char* FileName)
{
    ReportCall(FileName, nullptr, -1, [](TReportForm& form) { form.ShowModal(); });
}

extern "C" void ZuReportN2(const char* FileName, const PagewrightPicture* Images, int ImagesHigh)
{
    ReportCall(FileName, Images, ImagesHigh, [](TReportForm& form) { form.ShowModal(); });
}

extern "C" void ZuReportPrint(const char* FileName, const PagewrightPicture* Images, int ImagesHigh)
{
    ReportCall(FileName, Images, ImagesHigh, [](TReportForm& form) { form.PrintWithoutShowing(); });
}
