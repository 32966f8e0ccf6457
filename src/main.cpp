// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "display_check.h"
#include "program_end.h"
#include "zarno.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (const std::string problem = DisplayProblem(); !problem.empty()) {
        std::fprintf(stderr, "zarno: %s\n", problem.c_str());
        return 1;
    }
    // The program takes no arguments: Qt sees only the program's name.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(ZARNO_APP_ID));
    {
        TForm1 Form1;
        Form1.show();
        application.exec();
    }
    EndProgram(0);
}
