// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Text order of the sorted number list.

#include "core/number_list.h"

#include <QTest>

#include <string>
#include <vector>

using Texts = std::vector<std::string>;
// Makes the vector type known to Qt's metatype system, so that data rows can store it and QFETCH
// can read it back.
Q_DECLARE_METATYPE(Texts)

class NumberListTest : public QObject
{
    Q_OBJECT

  private slots:
    void keepsTextOrder_data()
    {
        QTest::addColumn<Texts>("added");
        QTest::addColumn<Texts>("ordered");
        QTest::newRow("a draw") << Texts{"42", "7", "15", "33", "2", "28"}
                                << Texts{"15", "2", "28", "33", "42", "7"};
        // Duplicates are kept: three "0" texts go in and three come out, none merged.
        QTest::newRow("missing picks")
            << Texts{"0", "0", "0", "5", "17", "23"} << Texts{"0", "0", "0", "17", "23", "5"};
        QTest::newRow("prefix first") << Texts{"9", "10", "1"} << Texts{"1", "10", "9"};
        QTest::newRow("prefix first, reversed") << Texts{"10", "9", "1"} << Texts{"1", "10", "9"};
        // "27" comes before "3" because '2' is below '3', and "3" comes before "35" because it is
        // a prefix of it.
        QTest::newRow("3 between 27 and 35") << Texts{"35", "3", "27"} << Texts{"27", "3", "35"};
        QTest::newRow("0 before all") << Texts{"49", "1", "0"} << Texts{"0", "1", "49"};
        QTest::newRow("typical picks")
            << Texts{"3", "11", "19", "27", "35", "44"} << Texts{"11", "19", "27", "3", "35", "44"};
    }
    void keepsTextOrder()
    {
        QFETCH(Texts, added);
        QFETCH(Texts, ordered);
        NumberList list;
        // The texts go in one at a time in the row's order, so the sorting is left to the list.
        for (const auto &text : added)
            list.Add(text);
        Texts got;
        for (std::size_t i = 0; i < list.Count(); ++i)
            got.push_back(list.Get(i));
        QCOMPARE(got, ordered);
    }

    void textLessIsAStrictOrder()
    {
        QVERIFY(TextLess("10", "9"));
        QVERIFY(!TextLess("9", "10"));
        QVERIFY(TextLess("1", "10"));
        // Strict means that a text is not less than itself.
        QVERIFY(!TextLess("7", "7"));
    }

    void clearEmptiesTheList()
    {
        NumberList list;
        for (const char *text : {"4", "5", "6"})
            list.Add(text);
        list.Clear();
        QCOMPARE(list.Count(), std::size_t{0});
        // Reading past the end is defined: with a count of 0, Get(0) gives an empty string.
        QCOMPARE(list.Get(0), std::string());
        // A cleared list takes new texts from index 0 again.
        list.Add("8");
        QCOMPARE(list.Get(0), std::string("8"));
        QCOMPARE(list.Count(), std::size_t{1});
    }
};

QTEST_APPLESS_MAIN(NumberListTest)
#include "tst_number_list.moc"
