// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In the browser, assistive technology reads the page, not the canvas Qt draws on. Qt's own
// mirror of a window's controls comes only after a hidden English button is pressed, and then
// gives check boxes no name, keeps a cleared box checked and shows no field's value. The
// program keeps a mirror of its own instead, in the place Qt keeps for one: an element for each
// control, in the controls' order (their tab order), with its name, state and value kept current
// from Qt's accessibility events, and the page's focus on the element of the control that has
// Qt's focus, so that a screen reader says what the player does. Keys still reach Qt, which
// listens to everything inside its window; a screen reader's own click on an element is the
// control's press or toggle, as any accessibility tool's action is.

#include "accessibility_bridge.h"

#include "page_web.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QWindow>

#include <emscripten.h>
#include <emscripten/bind.h>

#include <string>
#include <unordered_map>

using emscripten::val;

// The mirror of the window windowId made after the browser's next frame has been drawn: by a task
// queued from that frame's callback.
EM_JS(void, BuildAfterTheNextFrame, (unsigned windowId), {
    requestAnimationFrame(() => setTimeout(() => Module.zarnoMirrorBuild(windowId), 0));
});

namespace {

val Document()
{
    return val::global("document");
}

std::string Std(const QString &text)
{
    return text.toStdString();
}

// What a control is in the mirror.
enum class Kind { None, Window, Group, CheckBox, Radio, Button, Field, Label };

Kind KindOf(QAccessibleInterface *iface)
{
    switch (iface->role()) {
    case QAccessible::Window:
        return Kind::Window;
    case QAccessible::Grouping:
        return Kind::Group;
    case QAccessible::CheckBox:
        return Kind::CheckBox;
    case QAccessible::RadioButton:
        return Kind::Radio;
    case QAccessible::Button:
        return Kind::Button;
    case QAccessible::StaticText:
        // A read-only number field has text of its own; a label only its name.
        return iface->textInterface() && iface->state().readOnly ? Kind::Field : Kind::Label;
    default:
        return Kind::None; // panes and the like: their controls go to the element above
    }
}

class PageMirror : public QObject
{
  public:
    static PageMirror &Get()
    {
        static auto *mirror = new PageMirror(qGuiApp);
        return *mirror;
    }

    void Update(QAccessibleEvent *event)
    {
        if (Previous)
            Previous(event);
        QAccessibleInterface *iface = event->accessibleInterface();
        if (!iface)
            return;
        if (event->type() == QAccessible::ObjectShow && KindOf(iface) == Kind::Window) {
            // Once Qt has made the window's elements, and has drawn it: the mirror's seventy
            // elements would hold back the window's first frame, which everyone waits for.
            BuildAfterTheNextFrame(QAccessible::uniqueId(iface));
            return;
        }
        const auto found = Elements.find(QAccessible::uniqueId(iface));
        if (found == Elements.end())
            return;
        Sync(iface, found->second);
        if (event->type() == QAccessible::Focus)
            FollowFocus(found->second);
    }

    // A click on an element by assistive technology or the user's browser: the control's own
    // action, and the element back to what the control shows.
    static void Clicked(val event)
    {
        const val target = event["currentTarget"];
        const val id = target["dataset"]["zarnoId"];
        if (id.isUndefined())
            return;
        event.call<void>("preventDefault");
        QAccessibleInterface *iface = QAccessible::accessibleInterface(
            static_cast<QAccessible::Id>(std::stoul(id.as<std::string>())));
        if (!iface || !iface->actionInterface())
            return;
        const QStringList actions = iface->actionInterface()->actionNames();
        for (const QString &action : {QAccessibleActionInterface::pressAction(),
                                      QAccessibleActionInterface::toggleAction()}) {
            if (actions.contains(action)) {
                iface->actionInterface()->doAction(action);
                break;
            }
        }
        // The click changed the element itself; the control tells what stands.
        Get().Sync(iface, target);
    }

    // The mirror's start, from the page (BuildAfterTheNextFrame).
    static void BuildFromThePage(QAccessible::Id windowId)
    {
        Get().Build(windowId);
    }

  private:
    explicit PageMirror(QObject *parent) : QObject(parent)
    {
        Previous =
            QAccessible::installUpdateHandler([](QAccessibleEvent *event) { Get().Update(event); });
        // Qt's widgets tell their changes only while accessibility is on.
        QAccessible::setActive(true);
    }

    // The mirror of a window, made anew in the place Qt keeps for it.
    void Build(QAccessible::Id windowId)
    {
        QAccessibleInterface *window = QAccessible::accessibleInterface(windowId);
        if (!window || !window->window())
            return;
        const val element = WindowElement(window->window());
        if (element.isUndefined())
            return;
        val container =
            element.call<val>("querySelector", std::string(".qt-window-a11y-container"));
        if (container.isNull())
            return;
        // Qt's button that would add its own mirror beside this one: out of sight and out of
        // the page's tree, but in its place, where Qt removes it when the window goes.
        val button = container.call<val>("querySelector",
                                         std::string(".hidden-visually-read-by-screen-reader"));
        if (!button.isNull())
            button.set("hidden", true);
        const val old = container.call<val>("querySelector", std::string(".zarno-mirror"));
        if (!old.isNull())
            old.call<void>("remove");
        Elements.clear();
        Add(window, container, window->window()->mapToGlobal(QPoint()));
        if (QAccessibleInterface *focus = window->focusChild()) {
            const auto found = Elements.find(QAccessible::uniqueId(focus));
            if (found != Elements.end())
                FollowFocus(found->second);
        }
    }

    // The mirror of iface and its children in parent, which stands at origin (global).
    void Add(QAccessibleInterface *iface, val parent, QPoint origin)
    {
        const Kind kind = KindOf(iface);
        val element = parent;
        if (kind != Kind::None) {
            element = Create(iface, kind);
            parent.call<void>("appendChild", element);
            Elements.emplace(QAccessible::uniqueId(iface), element);
            Place(iface, element, origin);
            Sync(iface, element);
            origin = iface->rect().topLeft(); // where the element's children are placed from
        }
        for (int i = 0; i < iface->childCount(); ++i) {
            if (QAccessibleInterface *child = iface->child(i))
                Add(child, element, origin);
        }
    }

    val Create(QAccessibleInterface *iface, Kind kind)
    {
        val element = val::undefined();
        auto input = [](const char *type) {
            val made = Document().call<val>("createElement", std::string("input"));
            made.set("type", std::string(type));
            return made;
        };
        switch (kind) {
        case Kind::Window:
            element = Document().call<val>("createElement", std::string("div"));
            element.call<void>("setAttribute", std::string("role"), std::string("application"));
            element.set("className", std::string("zarno-mirror"));
            break;
        case Kind::Group:
            element = Document().call<val>("createElement", std::string("div"));
            element.call<void>("setAttribute", std::string("role"), std::string("group"));
            break;
        case Kind::CheckBox:
            element = input("checkbox");
            break;
        case Kind::Radio:
            element = input("radio");
            element.set("name", "zarno-" + std::to_string(QAccessible::uniqueId(iface->parent())));
            break;
        case Kind::Button:
            element = Document().call<val>("createElement", std::string("button"));
            break;
        case Kind::Field:
            element = input("text");
            element.set("readOnly", true);
            break;
        case Kind::Label:
        case Kind::None:
            element = Document().call<val>("createElement", std::string("span"));
            break;
        }
        const std::string id = std::to_string(QAccessible::uniqueId(iface));
        element["dataset"].set("zarnoId", id);
        element.set("id", "zarno-" + id);
        // Qt's focus chain decides where Tab goes; the page follows it (FollowFocus).
        if (kind == Kind::CheckBox || kind == Kind::Radio || kind == Kind::Button ||
            kind == Kind::Field)
            element.set("tabIndex", -1);
        if (kind == Kind::CheckBox || kind == Kind::Radio || kind == Kind::Button) {
            element.call<void>("addEventListener", std::string("click"),
                               val::module_property("zarnoMirrorClicked"));
        }
        return element;
    }

    // Stands where the control stands, so that a screen reader's highlight marks it.
    static void Place(QAccessibleInterface *iface, val element, QPoint origin)
    {
        const QRect place = iface->rect().translated(-origin);
        // In one call into the page: the mirror's seventy elements are made in one task.
        element["style"].set("cssText", "position:absolute;left:" + std::to_string(place.x()) +
                                            "px;top:" + std::to_string(place.y()) +
                                            "px;width:" + std::to_string(place.width()) +
                                            "px;height:" + std::to_string(place.height()) +
                                            "px;margin:0");
    }

    void Sync(QAccessibleInterface *iface, val element) const
    {
        const Kind kind = KindOf(iface);
        const QAccessible::State state = iface->state();
        const std::string name = Std(iface->text(QAccessible::Name));
        if (kind == Kind::Button || kind == Kind::Label)
            element.set("textContent", name);
        if (kind != Kind::Label && kind != Kind::None)
            element.call<void>("setAttribute", std::string("aria-label"), name);
        const QString description = iface->text(QAccessible::Description);
        if (description.isEmpty())
            element.call<void>("removeAttribute", std::string("aria-description"));
        else
            element.call<void>("setAttribute", std::string("aria-description"), Std(description));
        const QString shortcut = iface->text(QAccessible::Accelerator);
        if (kind == Kind::Button && !shortcut.isEmpty())
            element.call<void>("setAttribute", std::string("aria-keyshortcuts"), Std(shortcut));
        if (kind == Kind::CheckBox || kind == Kind::Radio)
            element.set("checked", bool(state.checked));
        if (kind == Kind::CheckBox || kind == Kind::Radio || kind == Kind::Button)
            element.set("disabled", bool(state.disabled));
        if (kind == Kind::Field)
            element.set("value", Std(iface->text(QAccessible::Value)));
        element.set("hidden", bool(state.invisible));
    }

    // The page's focus to the element of Qt's focus. Qt gives the page's focus to a text field
    // of its own at each change of its focus, for typing; the window has none to type into, and
    // keys pressed on the element reach Qt as well, which listens to everything in its window.
    static void FollowFocus(val element)
    {
        val options = val::object();
        options.set("preventScroll", true);
        element.call<void>("focus", options);
    }

    QAccessible::UpdateHandler Previous = nullptr;
    std::unordered_map<QAccessible::Id, val> Elements;
};

} // namespace

EMSCRIPTEN_BINDINGS(zarno_page_mirror)
{
    emscripten::function("zarnoMirrorClicked", &PageMirror::Clicked);
    emscripten::function("zarnoMirrorBuild", &PageMirror::BuildFromThePage);
}

void KeepOneAccessibilityBridge()
{
    // In the browser there is one bridge, the program's own mirror below.
}

void TellALateBridgeOfTheActiveWindow()
{
    // The mirror follows every window from its start: nothing comes before it.
    PageMirror::Get();
}
