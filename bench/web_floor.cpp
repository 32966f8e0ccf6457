// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of the browser's figures: a window with the same 71 controls at the same places in
// stock Qt (its own style, frame, page and accessibility), built with the same Qt for
// WebAssembly.
// That Qt embeds no font, so the floor carries the program's and sets it as Qt's own way has it:
// any page needs a font to show a caption. What the page of Zarno costs beyond it is what the
// program adds.

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const int font =
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
    QApplication::setFont(QFont(QFontDatabase::applicationFontFamilies(font).value(0)));
    QWidget window;
    window.resize(697, 369);
    auto *outer = new QFrame(&window);
    outer->setGeometry(8, 8, 681, 353);
    auto *panel = new QFrame(outer);
    panel->setGeometry(0, 0, 681, 353);
    for (int n = 1; n <= 49; ++n) {
        auto *box = new QCheckBox(QString::number(n), panel);
        box->setGeometry(24 + 48 * ((n - 1) % 7), 24 + 48 * ((n - 1) / 7), 33, 17);
    }
    const char *captions[] = {"Abschicken", "Zahlen ziehen", "Schlie\u00dfen"};
    const int buttonPlaces[][2] = {{384, 24}, {384, 104}, {568, 304}};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(QString::fromUtf8(captions[i]), panel);
        button->setGeometry(buttonPlaces[i][0], buttonPlaces[i][1], 89, 25);
    }
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 6; ++i) {
            auto *field = new QLineEdit(panel);
            field->setGeometry(384 + 48 * i, 64 + 80 * row, 33, 24);
            field->setEnabled(false);
        }
    }
    (new QLabel(QString::fromUtf8("Ausgew\u00e4hlt:"), panel))->setGeometry(488, 32, 72, 16);
    (new QLabel(QStringLiteral("Gewinnzahlen:"), panel))->setGeometry(488, 112, 86, 16);
    auto *group = new QGroupBox(QStringLiteral("Einstellung"), panel);
    group->setGeometry(384, 208, 297, 73);
    (new QRadioButton(QStringLiteral("einmal ziehen"), group))->setGeometry(8, 18, 281, 17);
    (new QRadioButton(QStringLiteral("ziehen bis 4er"), group))->setGeometry(8, 44, 281, 17);
    // As a stock program asks for a window of its own size (not full-screen, where the page
    // would stretch it), with its title, where Zarno's stands.
    window.setWindowTitle(QStringLiteral("Zarno"));
    window.move(200, 133);
    window.showNormal();
    return application.exec();
}
