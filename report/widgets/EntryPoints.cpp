// The report library's exported entry points. Each call makes one report window, shows it modally and
// frees it. No exception leaves them: an error is shown by the default error handler and the call returns.
#include "Pagewright.h"
#include "PagewrightP.h"

#include "Application.h"

#include <memory>
#include <string>
#include <vector>

namespace {

template <class Configure>
void ReportCall(const char* FileName, Configure&& configure) noexcept
{
    RunGuarded([&] {
        if (!ReadyForWindowCall("Pagewright: ZuReportN1 and ZuReportN2"))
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
        configure(*form);
        form->ShowModal();
    });
}

} // namespace

extern "C" void ZuReportN1(const char* FileName)
{
    ReportCall(FileName, [](TReportForm&) {});
}

extern "C" void ZuReportN2(const char* FileName, const PagewrightPicture* Images, int ImagesHigh)
{
    ReportCall(FileName, [&](TReportForm& form) {
        if (!Images)
            return;
        for (int i = 0; i <= ImagesHigh; ++i) {
            const PagewrightPicture& image = Images[i];
            form.Pictures.push_back(image.Bytes && image.Size > 0
                                        ? Picture(std::string(reinterpret_cast<const char*>(image.Bytes),
                                                              static_cast<std::size_t>(image.Size)))
                                        : Picture());
        }
    });
}
