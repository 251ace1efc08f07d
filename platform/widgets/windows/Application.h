#pragma once
// The application object as the system's libraries expect it: a Qt application to show windows in (made
// by the library when its host has none), its title, the screen, the default error handler that
// catches what an event handler raises, and the desktop's handler for web addresses.
#include <filesystem>
#include <string>
#include <string_view>

// Makes the Qt application when the host has none (font aliases first, so every font sees them) and
// keeps it for the life of the process. False, with the reason on stderr, when no window can be shown:
// no display at all, or a host application without widgets.
bool EnsureApplication();

// True on the thread that runs the Qt application.
bool OnApplicationThread();

// Whether a library's entry point that shows a window may go on: the application is there (made when
// the host has none) and the caller is on its thread. Otherwise false; a call from another thread is
// refused with a message naming EntryPoints.
bool ReadyForWindowCall(std::string_view entryPoints);

// LEDGERLENS_BATCH=1: messages go to stderr, no modal message boxes.
bool BatchMode();

// The title the application reports (its display name), code page 949.
std::string ApplicationTitle();

// The primary screen's size in pixels.
int ScreenWidth();
int ScreenHeight();

// Opens a web address with the desktop's handler; any failure is ignored.
void OpenUrl(std::string_view url);

// Opens a file with the desktop's handler for its kind; false when no handler could be started.
bool OpenLocalFile(const std::filesystem::path& file);

// The default error handler: shows the text of the error being handled (inside a catch).
void ShowCurrentException() noexcept;

// Runs an event handler as the application's message loop does: an error it raises is shown by the
// default error handler and goes no further, so the window stays open.
template <class Handler>
void RunGuarded(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        ShowCurrentException();
    }
}
