// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In the browser: no input method, the page's mirror of the window for assistive technology
// from the start, and the program's end once its last window has closed, as the event loop
// never returns.

#include "platform/application.h"

#include "platform/program_end.h"
#include "platform/web/page_mirror.h"

#include <QByteArray>

#include <emscripten.h>

std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv)
{
    // Qt types through a hidden text field of its own at the top of the page, which it focuses
    // at each change of its focus: a screen reader finds an unnamed entry there, in the reading
    // order and after the ended page's button, a phone opens its keyboard, and the page's focus
    // leaves the control the player is on. The window has nothing to type into: with no input
    // module of this name Qt makes no input context, and takes its keys from the window's own
    // elements.
    qputenv("QT_IM_MODULE", QByteArrayLiteral("none"));
    auto application = std::make_unique<QApplication>(argc, argv);
    StartThePageMirror();
    // Ending the module tells the page (its onExit), which then says that Zarno has ended. In a
    // task of its own: ending the module unwinds the stack with an exception, which the runtime
    // takes quietly in a task it runs, but which, thrown from the browser's event that closed
    // the window, the console would show as uncaught.
    QObject::connect(application.get(), &QGuiApplication::lastWindowClosed, application.get(),
                     [] { emscripten_async_call([](void *) { EndProgram(0); }, nullptr, 0); });
    return application;
}
