/*
 * Supplies the Qt application that windows need, plus a few services around it. EnsureApplication
 * reuses a host's QApplication. It refuses a host that has only a QCoreApplication, and a process
 * with no display variable set. Otherwise it creates a QApplication that is never deleted, and
 * ReadyForWindowCall adds the thread check on top. The other functions read the display name,
 * screen size and batch flag, pass addresses and files to the desktop, and report the exception in
 * flight.
 */
#include "Application.h"

#include "Codec.h"
#include "FontAliases.h"
#include "MessageService.h"

#include <QApplication>
#include <QDesktopServices>
#include <QScreen>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

bool EnvironmentSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

void Complain(const char* text)
{
    std::fputs(text, stderr);
    std::fflush(stderr);
}

// With no primary screen this is an empty QRect, so both ScreenWidth and ScreenHeight read 0.
QRect ScreenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

} // namespace

bool EnsureApplication()
{
    InstallFontAliases();
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        if (qobject_cast<QApplication*>(existing))
            return true;
        Complain("Ledgerlens: the host's Qt application has no widgets (it is not a QApplication), "
                 "so the browse window cannot be shown.\n");
        return false;
    }
    // Without any display Qt would end the whole process while making the application.
    if (!EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY") && !EnvironmentSet("QT_QPA_PLATFORM")) {
        Complain("Ledgerlens: no display: DISPLAY and WAYLAND_DISPLAY are not set and QT_QPA_PLATFORM is unset, "
                 "so no window can be shown. Run it on a desktop, under xvfb-run, or with "
                 "QT_QPA_PLATFORM=offscreen.\n");
        return false;
    }
    // The application is kept for the life of the process: destroying it while the process ends would
    // run after Qt's own globals are gone. argc and argv must outlive it.
    static int argc = 1;
    // program_invocation_name is glibc's copy of argv[0]; the static string gives argv a writable
    // buffer that outlives the application.
    static std::string programName = program_invocation_name;
    static char* argv[] = {programName.data(), nullptr};
    // The pointer is not kept because QCoreApplication::instance() returns it, so later calls take
    // the early return above.
    new QApplication(argc, argv);
    return true;
}

bool OnApplicationThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

bool ReadyForWindowCall(std::string_view entryPoints)
{
    if (!EnsureApplication())
        return false;
    if (OnApplicationThread())
        return true;
    Messages().ShowMessage(std::string(entryPoints) +
                           " must be called on the thread of the Qt application; the call was refused.");
    return false;
}

bool BatchMode()
{
    const char* value = std::getenv("LEDGERLENS_BATCH");
    // Only the exact text 1 turns batch mode on; values such as true or 10 leave it off.
    return value && std::string_view(value) == "1";
}

std::string ApplicationTitle() { return FromQString(QGuiApplication::applicationDisplayName()); }

int ScreenWidth() { return ScreenGeometry().width(); }

int ScreenHeight() { return ScreenGeometry().height(); }

void OpenUrl(std::string_view url) { QDesktopServices::openUrl(QUrl(ToQString(url))); }

bool OpenLocalFile(const std::filesystem::path& file)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

// The bare throw rethrows the exception being handled, so this is only valid inside a catch. The
// outer try swallows a failure of ShowError itself, so nothing escapes the noexcept function.
void ShowCurrentException() noexcept
{
    try {
        try {
            throw;
        } catch (const std::exception& error) {
            Messages().ShowError(error.what());
        } catch (...) {
            Messages().ShowError("Unknown error");
        }
    } catch (...) {
        // Showing failed too (out of memory): nothing is left to tell it with.
    }
}
