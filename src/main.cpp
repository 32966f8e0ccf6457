// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program: the platform's application, the window, the event loop, the end.

#include "gui/zarno.h"
#include "platform/application.h"
#include "platform/program_end.h"

int main(int argc, char *argv[])
{
    // The program takes no arguments: Qt sees only the program's name.
    int qtArgc = argc > 0 ? 1 : 0;
    const std::unique_ptr<QApplication> application = MakeApplication(qtArgc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(ZARNO_APP_ID));
    QApplication::setFont(TForm1::WindowFont());
    int status = 0;
    {
        TForm1 Form1;
        // Not show(): where the platform shows a window full-screen (the browser), the fixed
        // layout would stand in a stretched window.
        Form1.showNormal();
        status = application->exec();
    }
    EndProgram(status);
}
