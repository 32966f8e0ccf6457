// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as assistive technology reads it: the tree of accessibles, their roles, names, states
// and relations.

#include "form_tests.h"

class AccessibilityTest : public QObject
{
    Q_OBJECT

  private slots:
    void accessibleTree()
    {
        TForm1 form(ScriptedWords({41, 6, 14, 32, 1, 27}));
        SHOW_FORM(form);
        FormProbe probe(form);
        auto accessible = [](QObject *object) {
            return QAccessible::queryAccessibleInterface(object);
        };
        QCOMPARE(accessible(&form)->role(), QAccessible::Window);
        QCOMPARE(accessible(&form)->text(QAccessible::Name), QStringLiteral("Zarno"));
        for (const char *panel : {"Panel1", "Panel3"})
            QCOMPARE(accessible(probe.Find(QLatin1String(panel)))->role(), QAccessible::Pane);
        for (int n = 1; n <= 12; ++n) {
            QAccessibleInterface *field = accessible(probe.Edit(n));
            const QAccessible::State state = field->state();
            QVERIFY(state.readOnly && state.disabled && !state.editable && !state.focusable);
            const auto labels = field->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.first().first->object()->objectName(),
                     QLatin1String(n <= 6 ? "Label2" : "Label1"));
        }
        QCOMPARE(accessible(probe.Find(QStringLiteral("Label1")))
                     ->relations(QAccessible::Labelled)
                     .size(),
                 6);

        for (int n : {3, 11, 19, 27, 35})
            probe.ClickBox(n);
        QTest::keyClick(form.windowHandle(), Qt::Key_Down); // from 35 to 42
        QTest::keyClick(form.windowHandle(), Qt::Key_Right);
        QTest::keyClick(form.windowHandle(), Qt::Key_Right);
        QTest::keyClick(form.windowHandle(), Qt::Key_Space); // 44: the lock
        QCOMPARE(QApplication::focusWidget(), probe.Submit());
        QCOMPARE(probe.Submit()->accessibleDescription(),
                 QStringLiteral("Zahlen gesperrt nach sechs Klicks, angekreuzt: "
                                "3, 11, 19, 27, 35, 44."));
        QTest::keyClick(form.windowHandle(), Qt::Key_Space);
        QVERIFY(probe.Submit()->accessibleDescription().endsWith(
            QStringLiteral("Ausgewählt: 11, 19, 27, 3, 35, 44")));
        probe.Click(probe.Draw());
        QCOMPARE(probe.Draw()->accessibleDescription(),
                 QStringLiteral("Gewinnzahlen: 15, 2, 28, 33, 42, 7"));
    }

    // The rows and the close glyph take their colours from the palette, and follow it when
    // the theme changes: readable on light and dark alike. The themes here give edit fields
    // the window's colour and grey an inactive window's text, as GTK's Adwaita does under
    // Qt 6.8: a locked box still looks locked, and an open one open, active or not.
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
