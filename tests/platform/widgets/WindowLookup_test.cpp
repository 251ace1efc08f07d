// Windows found by title among other programs' windows: a private X server (Xvfb) with windows made here.
#include "WindowLookup.h"

#include "Application.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Set in the child process that runs Qt on the private X server.
constexpr char QtOnX11Child[] = "LL_TEST_AUTOSIZE_CHILD";

// Xvfb on a display number of its own choice, with one connection to it.
class AutoSizeOnX11 : public testing::Test {
protected:
    // In the child run the marker is set and the child reaches the parent's server through
    // DISPLAY, so it starts no server and leaves connection_ null. -displayfd 1 makes Xvfb choose
    // a free display number and write it on its standard output, and -nolisten tcp keeps it to
    // local connections.
    void SetUp() override
    {
        if (std::getenv(QtOnX11Child))
            return;
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
        ASSERT_TRUE(server_.waitForStarted(10000));
        // Waits until a whole line, the display number, can be read or a wait times out; the
        // condition does all the work, so the body is empty.
        while (!server_.canReadLine() && server_.waitForReadyRead(10000)) {
        }
        // The number becomes a display name such as ":5", used for xcb_connect here and for the
        // child's DISPLAY.
        display_ = ":" + server_.readLine().trimmed();
        connection_ = xcb_connect(display_.constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection_), 0) << display_.constData();
        // Root of the first screen; every window the tests make is its direct child.
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    void TearDown() override
    {
        // connection_ stays null when SetUp returned early, so only a connection that was made is
        // closed.
        if (connection_)
            xcb_disconnect(connection_);
        server_.kill();
        server_.waitForFinished(5000);
    }

    // only_if_exists is 0, so a name the server does not know yet is created; xcb allocates the
    // reply with malloc, hence free.
    xcb_atom_t Atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply->atom;
        std::free(reply);
        return atom;
    }
    // count is the number of elements of format bits each (8 or 32), not a byte count.
    void SetProperty(xcb_window_t window, const char* property, xcb_atom_t type, int format, const void* data, int count)
    {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom(property), type, format, count, data);
    }
    void SetUtf8Title(xcb_window_t window, const std::string& title)
    {
        SetProperty(window, "_NET_WM_NAME", Atom("UTF8_STRING"), 8, title.data(), static_cast<int>(title.size()));
    }
    // Sets the older WM_NAME with the predefined STRING type, needing no interned atoms, so a
    // window with only this title property is also looked up.
    void SetLatin1Title(xcb_window_t window, const std::string& title)
    {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
    }
    // Makes a top-level window with no border and no attributes; mapped=false leaves it unmapped,
    // which the lookup must pass over.
    xcb_window_t Window(int x, int y, int width, int height, bool mapped = true)
    {
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, x, y, width, height, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (mapped)
            xcb_map_window(connection_, window);
        return window;
    }
    // The flush sends buffered requests so the server has made the windows and properties before
    // FindX11WindowByTitle asks for them; except is passed through, and its default 0 names no
    // created window.
    std::optional<TRect> Find(const std::string& title, std::uint32_t except = 0)
    {
        xcb_flush(connection_);
        return FindX11WindowByTitle(connection_, title, except);
    }

    QProcess server_;
    QByteArray display_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

TEST_F(AutoSizeOnX11, FindsAShownWindowByItsExactTitle)
{
    const xcb_window_t host = Window(30, 40, 200, 100);
    SetUtf8Title(host, "\xED\x98\xB8\xEC\x8A\xA4\xED\x8A\xB8 Host"); // "호스트 Host"
    const xcb_window_t plain = Window(5, 6, 70, 80);
    SetLatin1Title(plain, "Plain");
    SetUtf8Title(Window(0, 0, 50, 50, false), "Hidden");

    // Titles match only in full; the rectangle is left, top, right, bottom, so 30 + 200 = 230 and
    // 40 + 100 = 140.
    EXPECT_EQ(Find("\xED\x98\xB8\xEC\x8A\xA4\xED\x8A\xB8 Host"), (TRect{30, 40, 230, 140}));
    EXPECT_EQ(Find("Plain"), (TRect{5, 6, 75, 86}));
    // An unmapped window is not found, nor a part of a title, nor an empty title.
    EXPECT_EQ(Find("Hidden"), std::nullopt);
    EXPECT_EQ(Find("Host"), std::nullopt);
    EXPECT_EQ(Find(""), std::nullopt);
    // The excepted window is skipped although its title matches.
    EXPECT_EQ(Find("Plain", plain), std::nullopt);
}

TEST_F(AutoSizeOnX11, TakesTheWindowManagersListAndFrame)
{
    const xcb_window_t listed = Window(100, 120, 300, 200);
    SetUtf8Title(listed, "Ledger host");
    const xcb_window_t unlisted = Window(0, 0, 40, 40);
    SetUtf8Title(unlisted, "Unlisted");
    // With _NET_CLIENT_LIST on the root, only the windows it lists are searched, so "Unlisted" is
    // not found though it is shown.
    SetProperty(root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, 32, &listed, 1);
    const std::uint32_t frame[] = {4, 6, 24, 8}; // left, right, top, bottom
    SetProperty(listed, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 32, frame, 4);

    // The frame widens the window: left 100 - 4 = 96, top 120 - 24 = 96, right 100 + 300 + 6 =
    // 406, bottom 120 + 200 + 8 = 328.
    EXPECT_EQ(Find("Ledger host"), (TRect{96, 96, 406, 328}));
    EXPECT_EQ(Find("Unlisted"), std::nullopt);
}

// Qt on the X server finds a window of another program (the test's own X connection stands for it).
TEST_F(AutoSizeOnX11, QtOnX11FindsOtherProgramsWindows)
{
    // Child run: Qt comes up on the xcb platform of the parent's server, and the found rectangle
    // goes to standard output for the parent to check.
    if (std::getenv(QtOnX11Child)) {
        ASSERT_TRUE(EnsureApplication());
        const std::optional<TRect> found = FindWindowByTitle("Other program", nullptr);
        ASSERT_TRUE(found);
        std::cout << "found " << found->Left << ' ' << found->Top << ' ' << found->Right << ' ' << found->Bottom
                  << std::endl;
        return;
    }
    // The window belongs to the parent's own connection, so to the child it is another client's
    // window.
    SetUtf8Title(Window(50, 60, 220, 110), "Other program");
    // Without this flush the child could look before the server has the window.
    xcb_flush(connection_);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromLatin1(display_));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert(QtOnX11Child, "1");
    child.setProcessEnvironment(environment);
    // /proc/self/exe runs this same test binary again, filtered to this one test, with the marker
    // set in its environment.
    child.start("/proc/self/exe", {"--gtest_filter=AutoSizeOnX11.QtOnX11FindsOtherProgramsWindows"});
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().constData();
    // Right and bottom are 50 + 220 = 270 and 60 + 110 = 170.
    EXPECT_TRUE(child.readAllStandardOutput().contains("found 50 60 270 170"));
}

} // namespace
