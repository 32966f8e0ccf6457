// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt would decode the icon from its PNG in the module and encode it again as a PNG for its
// title bar's image, before the window is first drawn; the page has the same file as its own
// icon, which the title bar's image is given instead.

#include "platform/window_icon.h"

#include "platform/web/page.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <string>

using emscripten::val;

namespace {

// Gives the title bar the page's icon as the window shows, once Qt has made the title bar.
class TitleBarIcon : public QObject
{
  public:
    explicit TitleBarIcon(QWidget *window) : QObject(window), Window(window)
    {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == Window && event->type() == QEvent::Show && Apply())
            deleteLater();
        return QObject::eventFilter(watched, event);
    }

  private:
    // Whether the title bar's image has the page's icon now.
    bool Apply() const
    {
        const val element = WindowElement(Window->windowHandle());
        const val link =
            val::global("document").call<val>("querySelector", std::string("link[rel~='icon']"));
        if (element.isUndefined() || link.isNull())
            return false;
        // Qt's title bar: the icon, the title, then the buttons.
        val image = element.call<val>("querySelector",
                                      std::string(".title-bar > .image-button:first-child > img"));
        if (image.isNull())
            return false;
        image.set("src", link["href"]);
        return true;
    }

    QWidget *Window;
};

} // namespace

void GiveWindowIcon(QWidget *window)
{
    new TitleBarIcon(window);
}
