// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame in the browser, which Qt draws as page elements around the window and measures
// there. Qt's own rules give it a 4 px light grey border in any theme, a 22 px title bar in a
// font the page may not have, and a maximise button that would stretch the window over the page:
// the program's rules give it the frame of the layout (8 px borders, 32 px at the top with the
// title bar), the theme's colours with an outline that stands out, a sans-serif title, and only
// the close button. Qt's rules also take every gesture over its elements: the program's let a
// finger that moves over the window scroll and zoom the page, as beside it (the window takes
// taps, and a touch that becomes a scroll is cancelled to Qt, no click). They are put into Qt's
// shadow tree before the frame is first measured, and follow the theme.

#include "gui/frame_fit.h"

#include "gui/theme_colours.h"
#include "platform/web/page.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <QWindow>

#include <string>

using emscripten::val;

namespace {

// The rules for the frame: %1 the face, %2 its text, %3 the outline, %4 the focus colour; %5
// the close glyph, drawn black by Qt, turned light on a dark face.
const char *const FrameRuleText = R"css(
.qt-screen { --border-width: 8px; }
.qt-window.has-border { border-color: %1; outline: 1px solid %3; background-color: %1; }
.title-bar { height: 20px; padding-bottom: 4px; color: %2; }
.title-bar .window-name { font: bold 13px Arial, "Liberation Sans", sans-serif; }
.qt-window.inactive .title-bar { opacity: 1; }
.qt-window.inactive .title-bar .window-name { font-weight: normal; }
.title-bar .action-button:not(:last-child) { display: none !important; }
.title-bar .image-button:last-child { background-color: %1; border: 1px solid %3; }
.title-bar .image-button:last-child:hover { outline: 2px solid %4; }
.title-bar .image-button img { filter: %5; }
.qt-screen div { touch-action: pan-x pan-y pinch-zoom; }
)css";

// The rules for the frame in the given palette.
std::string FrameRules(const QPalette &palette)
{
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    return QString::fromLatin1(FrameRuleText)
        .arg(face.name(), palette.color(QPalette::Active, QPalette::ButtonText).name(),
             OutlineColour(palette).name(), FocusColour(palette).name(),
             face.lightness() < 128 ? QStringLiteral("invert(1)") : QStringLiteral("none"))
        .toStdString();
}

// Puts the rules for window's palette in place, again whenever the theme changes.
class FrameRulesFollower : public QObject
{
  public:
    explicit FrameRulesFollower(QWidget *window) : QObject(window), Window(window)
    {
        window->installEventFilter(this);
    }

    /// Puts the rules for window's palette in place.
    static void Apply(const QWidget *window);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == Window && event->type() == QEvent::PaletteChange)
            Apply(Window);
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget *Window;
};

// The style element of the program's rules in Qt's shadow tree, made on first use.
val FrameStyle()
{
    const val root = QtShadowRoot();
    if (root.isUndefined() || root.isNull())
        return val::undefined();
    val style = root.call<val>("getElementById", std::string("zarno-frame"));
    if (style.isNull()) {
        style = val::global("document").call<val>("createElement", std::string("style"));
        style.set("id", std::string("zarno-frame"));
        root.call<void>("appendChild", style);
    }
    return style;
}

void FrameRulesFollower::Apply(const QWidget *window)
{
    val style = FrameStyle();
    if (style.isUndefined())
        return;
    const std::string rules = FrameRules(window->palette());
    if (style["textContent"].as<std::string>() != rules)
        style.set("textContent", rules);
}

} // namespace

bool FrameFit::Placeable()
{
    return true;
}

bool FrameFit::FrameKnownOnShow()
{
    return true;
}

bool FrameFit::FrameKnownBeforeShow()
{
    return true; // Frame() measures it before the window's element is first displayed
}

bool FrameFit::nativeEventFilter(const QByteArray &, void *, qintptr *)
{
    return false; // the page has no native events; the frame is Qt's, known at show
}

std::optional<QMargins> FrameFit::Frame() const
{
    const QWindow *window = Window->windowHandle();
    if (!window)
        return std::nullopt;
    // The rules in place before the frame is measured; from then on they follow the theme.
    static const char *const Followed = "zarnoFrameRulesFollowed";
    if (!Window->property(Followed).toBool()) {
        Window->setProperty(Followed, true);
        new FrameRulesFollower(Window);
    }
    FrameRulesFollower::Apply(Window);
    // Until Qt shows the window its element is not displayed, and measures as no frame: it is
    // displayed for the measure, within this task, so that the page never draws it so.
    const val element = WindowElement(window);
    val style = element.isUndefined() ? val::undefined() : element["style"];
    const bool undisplayed =
        !style.isUndefined() && style["display"].as<std::string>() == std::string("none");
    if (undisplayed)
        style.set("display", std::string("block"));
    const QMargins frame = window->frameMargins();
    if (undisplayed)
        style.set("display", std::string("none"));
    return frame;
}
