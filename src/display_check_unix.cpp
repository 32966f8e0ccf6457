// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "display_check.h"

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

std::string Environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

bool XAnswers()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// A Wayland compositor listens on a socket named by WAYLAND_DISPLAY (wayland-0 when unset),
// in XDG_RUNTIME_DIR unless the name is a path.
bool WaylandAnswers()
{
    if (!Environment("WAYLAND_SOCKET").empty())
        return true; // a connection handed over by whoever started us
    std::string path = Environment("WAYLAND_DISPLAY");
    if (path.empty())
        path = "wayland-0";
    if (path.front() != '/') {
        const std::string runtime = Environment("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return false;
        path = runtime + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool answers =
        ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

std::string Looked(const char *variable, const char *kind)
{
    const std::string value = Environment(variable);
    if (value.empty())
        return std::string(variable) + " is not set";
    return std::string("the ") + kind + " display \"" + value + "\" (" + variable +
           ") does not answer";
}

} // namespace

std::string DisplayProblem()
{
    // The platforms that Qt will try: those that QT_QPA_PLATFORM names, else Wayland in a
    // Wayland session, and X11.
    bool x = true;
    bool wayland = !Environment("WAYLAND_DISPLAY").empty() ||
                   Environment("XDG_SESSION_TYPE") == "wayland";
    const std::string asked = Environment("QT_QPA_PLATFORM");
    if (!asked.empty()) {
        x = wayland = false;
        std::istringstream names(asked);
        for (std::string name; std::getline(names, name, ';');) {
            name = name.substr(0, name.find(':'));
            if (name == "xcb")
                x = true;
            else if (name.rfind("wayland", 0) == 0)
                wayland = true;
            else if (!name.empty())
                return {}; // offscreen, a framebuffer, …: Qt needs no display for these
        }
    }
    if ((wayland && WaylandAnswers()) || (x && XAnswers())) // in the order Qt tries them
        return {};

    std::vector<std::string> looked;
    if (x)
        looked.push_back(Looked("DISPLAY", "X"));
    if (wayland || asked.empty()) // with no platform asked for, named outside Wayland too
        looked.push_back(Looked("WAYLAND_DISPLAY", "Wayland"));
    std::string line = "no display to show the window on: ";
    for (std::size_t i = 0; i < looked.size(); ++i)
        line += (i ? "; " : "") + looked[i];
    return line;
}
