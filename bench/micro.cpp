// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Google Benchmark cases: the text-ordered list, the draw, and a full press of each button
// on a real window (offscreen unless QT_QPA_PLATFORM says otherwise).

#include "core/number_list.h"
#include "core/numbers.h"
#include "gui/zarno.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <string>

namespace {

void NumberListSix(benchmark::State &state)
{
    const std::string texts[] = {"42", "7", "15", "33", "2", "28"};
    NumberList list;
    for (auto _ : state) {
        list.Clear();
        for (const auto &text : texts)
            list.Add(text);
        for (std::size_t i = 0; i < 6; ++i)
            benchmark::DoNotOptimize(list.Get(i));
    }
}
BENCHMARK(NumberListSix);

void DrawSixNumbers(benchmark::State &state)
{
    const RandomWords words = SeededWords(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawSix(words));
}
BENCHMARK(DrawSixNumbers);

// A shown window with three boxes ticked, as a user would have it before pressing.
struct ShownForm
{
    ShownForm() : Form(SeededWords(7))
    {
        Form.show();
        for (int n : {3, 19, 44})
            Form.findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(n))->click();
        QCoreApplication::processEvents();
    }
    QPushButton *Button(const char *name)
    {
        return Form.findChild<QPushButton *>(QLatin1String(name));
    }
    TForm1 Form;
};

void PressAbschicken(benchmark::State &state)
{
    ShownForm shown;
    QPushButton *button = shown.Button("Button2");
    for (auto _ : state)
        button->click(); // runs Button2Click: collect, order, show six, enable
}
BENCHMARK(PressAbschicken);

// The same press with a box ticked or cleared in between, so that the row's texts change.
void PressAbschickenAfterAChange(benchmark::State &state)
{
    ShownForm shown;
    QPushButton *button = shown.Button("Button2");
    QCheckBox *box = shown.Form.findChild<QCheckBox *>(QStringLiteral("CheckBox5"));
    for (auto _ : state) {
        box->setChecked(!box->isChecked()); // from code: not a click, so no lock
        button->click();
    }
}
BENCHMARK(PressAbschickenAfterAChange);

void PressZahlenZiehen(benchmark::State &state)
{
    ShownForm shown;
    shown.Button("Button2")->click();
    QPushButton *button = shown.Button("Button1");
    for (auto _ : state)
        button->click(); // runs Button1Click: draw, order, show six
}
BENCHMARK(PressZahlenZiehen);

} // namespace

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
