#pragma once
// Finding a shown top-level window by its exact title: among this process's windows and, when Qt runs
// on X11, among the other programs' windows. Elsewhere (Wayland, no display) only this process's windows can be found.
#include "Rect.h"

#include <cstdint>
#include <optional>
#include <string_view>

class QWidget;
typedef struct xcb_connection_t xcb_connection_t;

// The frame rectangle (screen pixels) of the window titled Title (code page 949), never Except itself;
// nothing for an empty title or when no such window is shown.
std::optional<TRect> FindWindowByTitle(std::string_view Title, const QWidget* Except);

// The same among the client windows of an X server (those a window manager lists, else the root
// windows' children), with the frame the window manager reports; ExceptWindow (0: none) never matches.
std::optional<TRect> FindX11WindowByTitle(xcb_connection_t* Connection, std::string_view Utf8Title,
                                          std::uint32_t ExceptWindow);
