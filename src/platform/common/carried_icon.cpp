// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// On the desktop (Linux and Windows) the window's icon is the desktop entry's PNG, which the
// program carries as a resource: the window manager's title bar and task bar show it.

#include "platform/window_icon.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

// Read as the PNG it is: left to guess, Qt would load every image plug-in first (GIF, ICO, JPEG
// and their libraries) to ask each whether the file is its own.
void GiveWindowIcon(QWidget *window)
{
    QImageReader reader(QStringLiteral(":/" ZARNO_APP_ID ".png"), "png");
    reader.setAutoDetectImageFormat(false);
    window->setWindowIcon(QIcon(QPixmap::fromImage(reader.read())));
}
