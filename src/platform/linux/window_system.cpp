// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/window_system.h"

#include <QByteArray>
#include <QDir>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>

#include <cstdlib>

namespace {

bool IsSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

bool OnGnome()
{
    const QList<QByteArray> desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
    return desktops.contains("GNOME");
}

// Qt's Wayland plug-in chooses its Adwaita-like title bar on GNOME where it has one: among the
// plug-ins of the Qt in use, or where QT_PLUGIN_PATH points.
bool HasGnomeTitleBar()
{
    const QStringList folders = QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH"))
                                    .split(QDir::listSeparator(), Qt::SkipEmptyParts) +
                                QStringList{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    for (const QString &folder : folders) {
        const QDir decorations(folder + QStringLiteral("/wayland-decoration-client"));
        if (!decorations.entryList({QStringLiteral("*adwaita*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

} // namespace

void ChooseWindowSystem()
{
    if (IsSet("QT_QPA_PLATFORM") || IsSet("QT_WAYLAND_DECORATION") || !IsSet("WAYLAND_DISPLAY") ||
        !IsSet("DISPLAY") || !OnGnome() || HasGnomeTitleBar())
        return;
    // Wayland still, where XWayland does not answer. The program starts no other process, so
    // nothing else inherits it.
    setenv("QT_QPA_PLATFORM", "xcb;wayland", 1);
}
