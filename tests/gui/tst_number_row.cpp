// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Six entries of a sorted list shown in a row of fields.

#include "gui/number_row.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

// Fills a NumberList from strings, passes it with six line edits to ShowSix and reads the fields
// back, once with exactly six entries and once with one too few.
class NumberRowTest : public QObject
{
    Q_OBJECT

  private slots:
    void showSixFillsTheRowLeftToRight()
    {
        QWidget parent;
        NumberRow row{};
        for (auto &field : row)
            field = new QLineEdit(&parent);
        NumberList list;
        for (const char *text : {"42", "7", "15", "33", "2", "28"})
            list.Add(text);
        ShowSix(list, row);
        // Entries compare as text, not by value: "15" comes before "2" because '1' sorts before
        // '2', and "7" comes last.
        const QStringList expected{"15", "2", "28", "33", "42", "7"};
        for (std::size_t i = 0; i < row.size(); ++i)
            QCOMPARE(row[i]->text(), expected[static_cast<int>(i)]);
    }

    void showSixNeverHalfWritesARow()
    {
        QWidget parent;
        NumberRow row{};
        for (auto &field : row) {
            field = new QLineEdit(&parent);
            field->setText(QStringLiteral("old"));
        }
        NumberList list;
        // Five entries cannot fill six fields, so the marker text must survive in each field; even
        // one written field fails the test.
        for (const char *text : {"1", "2", "3", "4", "5"})
            list.Add(text);
        ShowSix(list, row);
        for (const QLineEdit *field : row)
            QCOMPARE(field->text(), QStringLiteral("old"));
    }
};

QTEST_MAIN(NumberRowTest)
#include "tst_number_row.moc"
