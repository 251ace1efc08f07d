/*
 * Finds a shown top-level window by exact title, first among this process's Qt windows, then, when
 * Qt runs on X11, among the X server's client windows through libxcb. FindWindowByTitle checks the
 * Qt windows and returns Qt's frame geometry. On a miss it passes the UTF-8 title and the excepted
 * window's X id to FindX11WindowByTitle, which walks each screen's root, skips windows not
 * viewable and returns the first title match's frame rectangle. Each libxcb reply is held by a
 * unique_ptr that frees it.
 */
#include "WindowLookup.h"

#include "Codec.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Replies of libxcb are malloc'ed.
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Free runs when the owner goes out of scope; a null reply from a failed request stays null.
template <class Reply>
ReplyPtr<Reply> Owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name)
{
    // only_if_exists is 1, so an atom the server does not know comes back as XCB_ATOM_NONE and is
    // not created; a failed request also gives XCB_ATOM_NONE.
    const auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

ReplyPtr<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                            xcb_atom_t type)
{
    // No window can hold a property whose atom does not exist, so no request is sent.
    if (property == XCB_ATOM_NONE)
        return Owned<xcb_get_property_reply_t>(nullptr);
    // Reads from offset 0 up to 1 << 16 units of 32 bits, of the given type, without deleting the
    // property.
    return Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1 << 16), nullptr));
}

std::vector<xcb_window_t> Windows(const xcb_get_property_reply_t* reply)
{
    // Only format 32 holds window ids; the value length counts bytes, so 12 bytes give 3 windows.
    if (!reply || reply->format != 32)
        return {};
    const auto* first = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    return std::vector<xcb_window_t>(first, first + xcb_get_property_value_length(reply) / 4);
}

// The windows a window manager lists as its clients; without one, the root window's children.
std::vector<xcb_window_t> ClientWindows(xcb_connection_t* connection, xcb_window_t root)
{
    std::vector<xcb_window_t> clients =
        Windows(Property(connection, root, Atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW).get());
    if (!clients.empty())
        return clients;
    // Without a client list, the root's direct children are used, mapped or not; IsViewable sorts
    // them out later.
    const auto tree = Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

bool IsViewable(xcb_connection_t* connection, xcb_window_t window)
{
    const auto attributes =
        Owned(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    // A window destroyed since it was listed gives no reply and counts as not viewable.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

QString Title(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t netWmName, xcb_atom_t utf8String)
{
    // Prefers _NET_WM_NAME as UTF-8, then WM_NAME as Latin-1; either needs format 8, else the
    // empty title never matches the non-empty one searched for.
    if (const auto name = Property(connection, window, netWmName, utf8String); name && name->format == 8)
        return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name.get())),
                                 xcb_get_property_value_length(name.get()));
    if (const auto name = Property(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING); name && name->format == 8)
        return QString::fromLatin1(static_cast<const char*>(xcb_get_property_value(name.get())),
                                   xcb_get_property_value_length(name.get()));
    return {};
}

// The window's outer rectangle on the root window, with its border and the frame that the window manager
// reports (_NET_FRAME_EXTENTS: left, right, top, bottom).
std::optional<TRect> FrameRect(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window)
{
    const auto geometry = Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const auto origin = Owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    if (!geometry || !origin)
        return std::nullopt;
    const int border = geometry->border_width;
    // Origin (100, 50), size 200 by 100 and border 1 give {99, 49, 301, 151}; frame extents 4, 4,
    // 24, 4 then widen it to {95, 25, 305, 155}.
    TRect rect{origin->dst_x - border, origin->dst_y - border, origin->dst_x + geometry->width + border,
               origin->dst_y + geometry->height + border};
    const auto extents = Property(connection, window, Atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (extents && extents->format == 32 && xcb_get_property_value_length(extents.get()) == 16) {
        const auto* frame = static_cast<const std::uint32_t*>(xcb_get_property_value(extents.get()));
        rect.Left -= static_cast<int>(frame[0]);
        rect.Right += static_cast<int>(frame[1]);
        rect.Top -= static_cast<int>(frame[2]);
        rect.Bottom += static_cast<int>(frame[3]);
    }
    return rect;
}

TRect ToRect(const QRect& rect) { return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()}; }

} // namespace

std::optional<TRect> FindWindowByTitle(std::string_view Title, const QWidget* Except)
{
    if (Title.empty())
        return std::nullopt;
    const QString title = ToQString(Title);
    const QWindow* except = Except ? Except->windowHandle() : nullptr;
    // A Qt window counts only when visible; its title must equal the whole search text.
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        if (window != except && window->isVisible() && window->title() == title)
            return ToRect(window->frameGeometry());

    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    // Only a window that has its X window already can be among the X server's windows.
    const std::uint32_t exceptWindow = except && except->handle() ? static_cast<std::uint32_t>(except->winId()) : 0;
    return FindX11WindowByTitle(x11->connection(), title.toUtf8().toStdString(), exceptWindow);
}

std::optional<TRect> FindX11WindowByTitle(xcb_connection_t* Connection, std::string_view Utf8Title,
                                          std::uint32_t ExceptWindow)
{
    if (Utf8Title.empty())
        return std::nullopt;
    const QString title = QString::fromUtf8(Utf8Title.data(), static_cast<qsizetype>(Utf8Title.size()));
    const xcb_atom_t netWmName = Atom(Connection, "_NET_WM_NAME");
    const xcb_atom_t utf8String = Atom(Connection, "UTF8_STRING");
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(Connection)); screens.rem; xcb_screen_next(&screens)) {
        const xcb_window_t root = screens.data->root;
        for (const xcb_window_t window : ClientWindows(Connection, root)) {
            if (window == ExceptWindow || !IsViewable(Connection, window))
                continue;
            if (Title(Connection, window, netWmName, utf8String) == title)
                return FrameRect(Connection, root, window);
        }
    }
    return std::nullopt;
}
