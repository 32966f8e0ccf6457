// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In the browser, assistive technology reads the page, not the canvas Qt draws on. Qt's own
// mirror of a window's controls comes only after a hidden English button is pressed, and then
// gives check boxes no name, keeps a cleared box checked and shows no field's value. The
// program keeps a mirror of its own instead, in the place Qt keeps for one: an element for each
// control, in the controls' order (their tab order), with its name, state and value kept current
// from Qt's accessibility events. The page has one focus with Qt, whichever moves it: the page's
// focus goes to the element of the control that gets Qt's focus, and a control whose element
// gets the page's focus (from a screen reader's reading cursor, say) gets Qt's, so that a screen
// reader says what the player does and Space acts on the control it named. A box ticked or
// cleared is said with its number, in a live region of its own: a screen reader says only the
// new state of the element it is on. Keys still reach Qt, which listens to everything inside
// its window; a screen reader's own click on an element is the control's press or toggle, as
// any accessibility tool's action is.

#include "platform/web/page_mirror.h"

#include "platform/web/page.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <emscripten.h>
#include <emscripten/bind.h>

#include <string>
#include <unordered_map>

using emscripten::val;

// The mirror of the window windowId made once the browser has shown the window's first frame:
// by a task queued from the frame after the one Qt draws it in, so that the mirror's work does not
// hold back that frame, and a frame or two later than the window.
// The body is JavaScript, which clang-format would take for C++.
// clang-format off
EM_JS(void, BuildOnceTheWindowIsShown, (unsigned windowId), {
    requestAnimationFrame(
        () => requestAnimationFrame(() => setTimeout(() => Module.zarnoMirrorBuild(windowId), 0)));
});
// clang-format on

namespace {

std::string Utf8(const QString &text)
{
    return text.toStdString();
}

// Text as it stands in HTML, in an element or an attribute's quotes.
std::string Escaped(const QString &text)
{
    return Utf8(text.toHtmlEscaped());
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

bool Pressable(Kind kind)
{
    return kind == Kind::CheckBox || kind == Kind::Radio || kind == Kind::Button;
}

// What an element shows of its control, each attribute stated once, to a writer: the HTML of
// the element as it is made (HtmlWriter), or the element itself as it is kept current
// (ElementWriter). Not the control's description: what that says is said as it happens, in
// the page's live region (description_report.cpp).
template <typename Writer> void Present(QAccessibleInterface *iface, Kind kind, Writer &writer)
{
    const QAccessible::State state = iface->state();
    const QString name = iface->text(QAccessible::Name);
    if (kind == Kind::Button || kind == Kind::Label)
        writer.Text(name);
    if (kind != Kind::Label)
        writer.Attribute("aria-label", name);
    if (kind == Kind::Button) {
        const QString shortcut = iface->text(QAccessible::Accelerator);
        if (!shortcut.isEmpty())
            writer.Attribute("aria-keyshortcuts", shortcut);
    }
    if (kind == Kind::Field)
        writer.Value(iface->text(QAccessible::Value));
    if (kind == Kind::CheckBox || kind == Kind::Radio)
        writer.Flag("checked", state.checked);
    if (Pressable(kind))
        writer.Flag("disabled", state.disabled);
    writer.Flag("hidden", state.invisible);
}

// An element's attributes written into its start tag; its text kept for after the tag.
struct HtmlWriter
{
    std::string &html;
    std::string text;

    void Attribute(const char *name, const QString &value)
    {
        html += ' ';
        html += name;
        html += "=\"" + Escaped(value) + '"';
    }
    void Value(const QString &value) { Attribute("value", value); }
    void Flag(const char *name, bool on)
    {
        if (on) {
            html += ' ';
            html += name;
        }
    }
    void Text(const QString &value) { text = Escaped(value); }
};

// An element made current: its state as properties, which a click or a typed key may have
// moved off the attributes it was made with.
struct ElementWriter
{
    val element;

    void Attribute(const char *name, const QString &value)
    {
        element.call<void>("setAttribute", std::string(name), Utf8(value));
    }
    void Value(const QString &value) { element.set("value", Utf8(value)); }
    void Flag(const char *name, bool on) { element.set(name, on); }
    void Text(const QString &value) { element.set("textContent", Utf8(value)); }
};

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
            KeepTheCanvasOutOfTheFocus(iface->window());
            // The mirror's seventy elements would hold back the window's first frame, which
            // everyone waits for; what changes until the mirror is made, it shows as it stands.
            BuildOnceTheWindowIsShown(QAccessible::uniqueId(iface));
            return;
        }
        const QAccessible::Id id = QAccessible::uniqueId(iface);
        if (!Elements.count(id))
            return;
        const val element = ElementOf(id);
        Sync(iface, element);
        SayABoxChanged(iface, id);
        if (event->type() == QAccessible::Focus)
            FollowFocus(element);
    }

    // A click on an element by assistive technology or the user's browser, heard on the mirror
    // as a whole: the control's own action, and the element back to what the control shows.
    static void Clicked(val event)
    {
        const val target = event["target"].call<val>(
            "closest", std::string("button, input[type=checkbox], input[type=radio]"));
        if (target.isNull())
            return;
        event.call<void>("preventDefault");
        QAccessibleInterface *iface = InterfaceOf(target);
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
        Sync(iface, target);
    }

    // Qt makes a window's canvas editable to hear the clipboard, and focuses it as the window
    // comes and at each press. The window has nothing to paste into; and a focused editable
    // canvas is, to a screen reader, a text field (Orca leaves its browse mode for it) and,
    // before the mirror is made, the page's focus. Not editable, the canvas takes no focus.
    static void KeepTheCanvasOutOfTheFocus(QWindow *window)
    {
        const val element = WindowElement(window);
        if (element.isUndefined())
            return;
        val canvas = element.call<val>("querySelector", std::string("canvas"));
        if (!canvas.isNull())
            canvas.set("contentEditable", std::string("false"));
    }

    // "15 angekreuzt" or "15 nicht angekreuzt" when box 15 changes.
    void SayABoxChanged(QAccessibleInterface *iface, QAccessible::Id id)
    {
        if (KindOf(iface) != Kind::CheckBox)
            return;
        const bool checked = iface->state().checked;
        const auto known = Checked.find(id);
        if (known == Checked.end() || known->second == checked)
            return;
        known->second = checked;
        const QString said =
            checked ? QStringLiteral("%1 angekreuzt") : QStringLiteral("%1 nicht angekreuzt");
        SayInThePage("zarno-box-state", Utf8(said.arg(iface->text(QAccessible::Name))), qGuiApp);
    }

    // The page's focus moved in the window, by whatever moved it. To a control's element: the
    // control gets Qt's focus as well. To anything else of Qt's: back to the element of the
    // control with Qt's focus. A field's element keeps it, to be read.
    static void Focused(val event)
    {
        const val element = event["target"].call<val>("closest", std::string("[data-zarno-id]"));
        if (element.isNull()) {
            Get().FollowQtFocus();
            return;
        }
        QWidget *control = WidgetOf(element);
        if (control && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus) &&
            QApplication::focusWidget() != control)
            control->setFocus(Qt::OtherFocusReason);
    }

    // A key on a field's element, which cannot have Qt's focus: Space and Enter would act on
    // the control that has it, which the screen reader did not just name.
    static void KeyDown(val event)
    {
        const val target = event["target"];
        if (!target["readOnly"].isTrue())
            return;
        const std::string key = event["key"].as<std::string>();
        if (key == " " || key == "Enter") {
            event.call<void>("stopPropagation");
            event.call<void>("preventDefault");
        }
    }

    // The mirror's start, from the page (BuildOnceTheWindowIsShown).
    static void BuildFromThePage(QAccessible::Id windowId) { Get().Build(windowId); }

  private:
    explicit PageMirror(QObject *parent) : QObject(parent)
    {
        Previous =
            QAccessible::installUpdateHandler([](QAccessibleEvent *event) { Get().Update(event); });
        // Qt's widgets tell their changes only while accessibility is on.
        QAccessible::setActive(true);
    }

    // The mirror of a window, made anew in the place Qt keeps for it: written as HTML and put
    // into the page in one call, as each call into the page costs more than the element it makes.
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
        Checked.clear();
        std::string html;
        Write(window, html, window->window()->mapToGlobal(QPoint()));
        container.call<void>("insertAdjacentHTML", std::string("beforeend"), html);
        Mirror = container["lastElementChild"];
        Elements[windowId] = Mirror;
        Mirror.call<void>("addEventListener", std::string("click"),
                          val::module_property("zarnoMirrorClicked"));
        Mirror.call<void>("addEventListener", std::string("keydown"),
                          val::module_property("zarnoMirrorKeyDown"));
        element.call<void>("addEventListener", std::string("focusin"),
                           val::module_property("zarnoMirrorFocused"));
        FollowQtFocus();
    }

    // The page's focus to the element of the control with Qt's focus, where there is one.
    void FollowQtFocus()
    {
        QAccessibleInterface *focus =
            QApplication::focusWidget()
                ? QAccessible::queryAccessibleInterface(QApplication::focusWidget())
                : nullptr;
        if (!focus || Mirror.isUndefined())
            return;
        const QAccessible::Id id = QAccessible::uniqueId(focus);
        if (Elements.count(id))
            FollowFocus(ElementOf(id));
    }

    // The control of an element of the mirror.
    static QAccessibleInterface *InterfaceOf(val element)
    {
        const val id = element["dataset"]["zarnoId"];
        if (!id.isString())
            return nullptr;
        return QAccessible::accessibleInterface(
            static_cast<QAccessible::Id>(std::stoul(id.as<std::string>())));
    }

    static QWidget *WidgetOf(val element)
    {
        QAccessibleInterface *iface = InterfaceOf(element);
        return iface ? qobject_cast<QWidget *>(iface->object()) : nullptr;
    }

    // The mirror of iface and its children, as HTML, where iface's parent stands at origin
    // (global). Each element is found by its id when it is first kept current.
    void Write(QAccessibleInterface *iface, std::string &html, QPoint origin)
    {
        const Kind kind = KindOf(iface);
        const char *tag = nullptr;
        if (kind != Kind::None) {
            tag = Open(iface, kind, origin, html);
            Elements.emplace(QAccessible::uniqueId(iface), val::undefined());
            if (kind == Kind::CheckBox)
                Checked[QAccessible::uniqueId(iface)] = iface->state().checked;
            origin = iface->rect().topLeft(); // where the element's children are placed from
        }
        for (int i = 0; i < iface->childCount(); ++i) {
            if (QAccessibleInterface *child = iface->child(i))
                Write(child, html, origin);
        }
        if (tag) {
            html += "</";
            html += tag;
            html += '>';
        }
    }

    // The element's start tag and text; its end tag, or none for an input.
    static const char *Open(QAccessibleInterface *iface, Kind kind, QPoint origin,
                            std::string &html)
    {
        const char *tag = "span";
        std::string type;
        switch (kind) {
        case Kind::Window:
        case Kind::Group:
            tag = "div";
            break;
        case Kind::CheckBox:
            type = "checkbox";
            break;
        case Kind::Radio:
            type = "radio";
            break;
        case Kind::Field:
            type = "text";
            break;
        case Kind::Button:
            tag = "button";
            break;
        case Kind::Label:
        case Kind::None:
            break;
        }
        if (!type.empty())
            tag = "input";
        const std::string id = std::to_string(QAccessible::uniqueId(iface));
        html += '<';
        html += tag;
        if (!type.empty())
            html += " type=\"" + type + '"';
        html += " id=\"zarno-" + id + "\" data-zarno-id=\"" + id + '"';
        if (kind == Kind::Window)
            html += " role=\"application\" class=\"zarno-mirror\"";
        if (kind == Kind::Group)
            html += " role=\"group\"";
        if (kind == Kind::Radio)
            html += " name=\"zarno-" + std::to_string(QAccessible::uniqueId(iface->parent())) + '"';
        // Stands where the control stands, so that a screen reader's highlight marks it.
        const QRect place = iface->rect().translated(-origin);
        html += " style=\"position:absolute;left:" + std::to_string(place.x()) +
                "px;top:" + std::to_string(place.y()) +
                "px;width:" + std::to_string(place.width()) +
                "px;height:" + std::to_string(place.height()) + "px;margin:0\"";
        // Qt's focus chain decides where Tab goes; the page follows it (FollowFocus).
        if (Pressable(kind) || kind == Kind::Field)
            html += " tabindex=\"-1\"";
        if (kind == Kind::Field)
            html += " readonly";
        HtmlWriter writer{html, {}};
        Present(iface, kind, writer);
        html += '>';
        html += writer.text;
        return type.empty() ? tag : nullptr;
    }

    // The element of a control in the mirror, found once.
    val ElementOf(QAccessible::Id id)
    {
        val &element = Elements[id];
        if (element.isUndefined())
            element = Mirror.call<val>("querySelector", "#zarno-" + std::to_string(id));
        return element;
    }

    static void Sync(QAccessibleInterface *iface, val element)
    {
        ElementWriter writer{std::move(element)};
        Present(iface, KindOf(iface), writer);
    }

    // The page's focus to the element of Qt's focus. Qt gives the page's focus to a text field
    // of its own at each change of its focus, for typing; the window has none to type into, and
    // keys pressed on the element reach Qt as well, which listens to everything in its window.
    // The element stands where the control does: where that is out of view (a zoomed-in page),
    // the page scrolls it just into view, and otherwise stays where the user put it.
    static void FollowFocus(val element)
    {
        val options = val::object();
        options.set("preventScroll", true);
        element.call<void>("focus", options);
        val nearest = val::object();
        nearest.set("block", std::string("nearest"));
        nearest.set("inline", std::string("nearest"));
        element.call<void>("scrollIntoView", nearest);
    }

    QAccessible::UpdateHandler Previous = nullptr;
    val Mirror = val::undefined();
    std::unordered_map<QAccessible::Id, val> Elements; // undefined until first kept current
    std::unordered_map<QAccessible::Id, bool> Checked; // each box as last said
};

} // namespace

EMSCRIPTEN_BINDINGS(zarno_page_mirror)
{
    emscripten::function("zarnoMirrorClicked", &PageMirror::Clicked);
    emscripten::function("zarnoMirrorBuild", &PageMirror::BuildFromThePage);
    emscripten::function("zarnoMirrorFocused", &PageMirror::Focused);
    emscripten::function("zarnoMirrorKeyDown", &PageMirror::KeyDown);
}

void StartThePageMirror()
{
    PageMirror::Get();
}
