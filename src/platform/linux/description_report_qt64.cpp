// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A new description told to AT-SPI, the accessibility bus of Linux desktops.

#include "platform/description_report.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>
#include <QWidget>

// Qt 6.4 tells AT-SPI of a new description with the control in place of the text, which a
// screen reader cannot speak (Orca logs "bad content"). So the change is told once more, as
// AT-SPI defines the event, on the connection to the accessibility bus that Qt's own bridge
// uses, so that it comes from this application.
void ReportDescription(QWidget *control, const QString &description, const QString & /*news*/)
{
    if (!QAccessible::isActive())
        return;
    QDBusConnection bus(QStringLiteral("a11y"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    if (!bus.isConnected() || !accessible)
        return;
    QDBusMessage event = QDBusMessage::createSignal(
        QStringLiteral("/org/a11y/atspi/accessible/") +
            QString::number(QAccessible::uniqueId(accessible)),
        QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    event << QStringLiteral("accessible-description") << 0 << 0
          << QVariant::fromValue(QDBusVariant(description)) << QVariantMap();
    bus.send(event);
}
