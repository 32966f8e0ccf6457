// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/display_check.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A message of Qt's, held back until it is known whether Qt found a display.
struct Message
{
    QtMsgType type;
    std::optional<QByteArray> category;
    QString text;
};

// Qt's threads may say something while it starts, too.
struct HeldBack
{
    std::mutex mutex;
    std::vector<Message> messages;
};

HeldBack &Held()
{
    static HeldBack held;
    return held;
}

QtMessageHandler previous = nullptr;

std::string Environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// Why the display that variable names (a kind of display) gave no window.
std::string WhyNoDisplay(const char *variable, const char *kind)
{
    const std::string value = Environment(variable);
    if (value.empty())
        return std::string(variable) + " is not set";
    return std::string("the ") + kind + " display \"" + value + "\" (" + variable +
           ") does not answer";
}

// What was looked for: the platforms that QT_QPA_PLATFORM names, else Wayland in a Wayland
// session, and X11, as Qt tries them.
std::string NoDisplayLine()
{
    bool x = true;
    bool wayland =
        !Environment("WAYLAND_DISPLAY").empty() || Environment("XDG_SESSION_TYPE") == "wayland";
    const std::string asked = Environment("QT_QPA_PLATFORM");
    if (!asked.empty()) {
        x = wayland = false;
        std::istringstream names(asked);
        for (std::string name; std::getline(names, name, ';');) {
            name = name.substr(0, name.find(':'));
            x = x || name == "xcb";
            wayland = wayland || name.rfind("wayland", 0) == 0;
        }
    }
    std::vector<std::string> looked;
    if (x)
        looked.push_back(WhyNoDisplay("DISPLAY", "X"));
    if (wayland || asked.empty()) // with no platform asked for, named outside Wayland too
        looked.push_back(WhyNoDisplay("WAYLAND_DISPLAY", "Wayland"));
    std::string line = "no display to show the window on: ";
    for (std::size_t i = 0; i < looked.size(); ++i)
        line += (i ? "; " : "") + looked[i];
    return line;
}

// How Qt's X11 and Wayland platforms say that their display does not answer.
bool NoConnection(const Message &message)
{
    return message.text.startsWith(QLatin1String("could not connect to display")) ||
           message.text.startsWith(QLatin1String("Failed to create wl_display"));
}

void Release(std::vector<Message> &messages)
{
    for (const Message &message : messages) {
        const QMessageLogContext context(
            nullptr, 0, nullptr, message.category ? message.category->constData() : nullptr);
        previous(message.type, context, message.text);
    }
    messages.clear();
}

void Hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    HeldBack &held = Held();
    const std::lock_guard lock(held.mutex);
    if (type != QtFatalMsg) {
        held.messages.push_back(
            {type, context.category ? std::optional(QByteArray(context.category)) : std::nullopt,
             text});
        return;
    }
    // No platform could start: for want of a display, that is the program's one line.
    if (text.contains(QLatin1String("no Qt platform plugin could be initialized")) &&
        std::any_of(held.messages.begin(), held.messages.end(), NoConnection)) {
        std::fprintf(stderr, "zarno: %s\n", NoDisplayLine().c_str());
        std::fflush(nullptr);
        std::_Exit(1); // nothing of the program's exists yet; Qt is half made
    }
    Release(held.messages);
    previous(type, context, text); // Qt aborts after this
}

} // namespace

void BeginDisplayCheck()
{
    previous = qInstallMessageHandler(Hold);
}

void EndDisplayCheck()
{
    qInstallMessageHandler(previous);
    HeldBack &held = Held();
    const std::lock_guard lock(held.mutex);
    Release(held.messages);
}
