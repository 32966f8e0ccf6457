// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up harness: shows the full Zarno window ("form", started as main.cpp starts it), an
// empty top-level QWidget of the same size ("empty"), or that empty window with one line of text
// ("label": the floor for a window that shows any text at all), and quits as soon as its first
// frame is painted. It prints
// the time from the moment the caller started it (ZARNO_BENCH_T0_NS, CLOCK_MONOTONIC) to that
// frame; a caller on another clock (Wine's) times the printed line instead.

#include "gui/layout.h"
#include "gui/zarno.h"
#include "platform/application.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWindow>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// CLOCK_MONOTONIC on Linux.
std::int64_t MonotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Qt paints and flushes the whole window while it handles the first expose; the queued
// call runs right after that, with the frame on the screen.
class FirstFrame : public QObject
{
  public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (!Seen && event->type() == QEvent::Expose && window && window->isExposed()) {
            Seen = true;
            QMetaObject::invokeMethod(this, &FirstFrame::Done, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    void Done()
    {
        const std::int64_t now = MonotonicNs();
        const QByteArray t0 = qgetenv("ZARNO_BENCH_T0_NS");
        std::printf("first_frame_ns %lld\n",
                    static_cast<long long>(t0.isEmpty() ? 0 : now - t0.toLongLong()));
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    bool Seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const char *kind = argc > 1 ? argv[1] : "form";
    const bool form = std::strcmp(kind, "form") == 0;
    int qtArgc = 1;
    // The program's own start for the window; a plain application for the floors.
    const std::unique_ptr<QApplication> application =
        form ? MakeApplication(qtArgc, argv) : std::make_unique<QApplication>(qtArgc, argv);
    std::unique_ptr<QWidget> window;
    if (form) {
        QGuiApplication::setDesktopFileName(QStringLiteral(ZARNO_APP_ID));
        QApplication::setFont(TForm1::WindowFont());
        window = std::make_unique<TForm1>();
    } else {
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Zarno"));
        window->resize(Layout::OuterSize);
        window->move(Layout::OuterPosition);
        if (std::strcmp(kind, "label") == 0)
            new QLabel(QStringLiteral("Zarno"), window.get());
    }
    FirstFrame firstFrame;
    window->show();
    window->windowHandle()->installEventFilter(&firstFrame);
    return QApplication::exec();
}
