// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility_bridge.h"
#include "display_check.h"
#include "program_end.h"
#include "window_system.h"
#include "zarno.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The program takes no arguments: Qt sees only the program's name.
    int qtArgc = argc > 0 ? 1 : 0;
    KeepOneAccessibilityBridge();
    ChooseWindowSystem();
    BeginDisplayCheck();
    QApplication application(qtArgc, argv);
    EndDisplayCheck();
    TellALateBridgeOfTheActiveWindow();
    EndProgramAfterTheLastWindow();
    QGuiApplication::setDesktopFileName(QStringLiteral(ZARNO_APP_ID));
    {
        TForm1 Form1;
        // Not show(): where the platform shows a window full-screen (the browser), the fixed
        // layout would stand in a stretched window.
        Form1.showNormal();
        application.exec();
    }
    EndProgram(0);
}
