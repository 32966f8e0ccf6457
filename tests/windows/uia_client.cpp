// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads a running zarno.exe from another process through UI Automation, as a Windows screen
// reader does, while six clicks by mouse lock the grid: the tree (names and control types),
// which controls are enabled, the lock, the focus moving to "Abschicken" and what that button
// then says. One line per check; the status is 1 when any check failed.
//
//   uia_client.exe          the window "Zarno" must be shown already, or appear within the
//                           deadline; asks for each click with a line "click X Y" (a point of
//                           Wine's desktop) and goes on when a line "done" answers

#include <windows.h>

#include <oleauto.h>
#include <uiautomationclient.h> // the property ids

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// MinGW-w64 10 (Debian 12) declares UI Automation's property ids but not its client interfaces,
// their GUIDs or the control type ids: those used here are declared in their vtable order, each
// unused slot as a placeholder (on x64 a slot is a slot, whatever its parameters). Not in an
// anonymous namespace: there GCC sees that nothing in this file implements them and turns every
// call into a pure-virtual-call error.
namespace uia_client {

// A COM object is ended by its Release, never deleted through an interface, and a virtual
// destructor would be a slot that the interface does not have.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#define ZARNO_UNUSED_SLOT(n) virtual HRESULT STDMETHODCALLTYPE Unused##n() = 0;

enum TreeScope { TreeScope_Children = 0x02, TreeScope_Descendants = 0x04 };
constexpr long UIA_ButtonControlTypeId = 50000;
constexpr long UIA_CheckBoxControlTypeId = 50002;
constexpr long UIA_RadioButtonControlTypeId = 50013;
constexpr long UIA_TextControlTypeId = 50020;
constexpr long UIA_GroupControlTypeId = 50026;
constexpr long UIA_WindowControlTypeId = 50032;

struct IUIAutomationElementArray;

struct IUIAutomationCondition : IUnknown
{};

struct IUIAutomationElement : IUnknown
{
    ZARNO_UNUSED_SLOT(0) // SetFocus
    ZARNO_UNUSED_SLOT(1) // GetRuntimeId
    virtual HRESULT STDMETHODCALLTYPE FindFirst(TreeScope, IUIAutomationCondition *,
                                                IUIAutomationElement **) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAll(TreeScope, IUIAutomationCondition *,
                                              IUIAutomationElementArray **) = 0;
    ZARNO_UNUSED_SLOT(4) // FindFirstBuildCache
    ZARNO_UNUSED_SLOT(5) // FindAllBuildCache
    ZARNO_UNUSED_SLOT(6) // BuildUpdatedCache
    ZARNO_UNUSED_SLOT(7) // GetCurrentPropertyValue: Wine answers E_NOTIMPL
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValueEx(PROPERTYID, BOOL ignoreDefault,
                                                                VARIANT *) = 0;
};

struct IUIAutomationElementArray : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_Length(int *) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetElement(int, IUIAutomationElement **) = 0;
};

struct IUIAutomationFocusChangedEventHandler : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement *) = 0;
};

struct IUIAutomation : IUnknown
{
    ZARNO_UNUSED_SLOT(0) // CompareElements
    ZARNO_UNUSED_SLOT(1) // CompareRuntimeIds
    ZARNO_UNUSED_SLOT(2) // GetRootElement
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND, IUIAutomationElement **) = 0;
    ZARNO_UNUSED_SLOT(4)  // ElementFromPoint
    ZARNO_UNUSED_SLOT(5)  // GetFocusedElement: under Wine, the desktop whatever has the focus
    ZARNO_UNUSED_SLOT(6)  // GetRootElementBuildCache
    ZARNO_UNUSED_SLOT(7)  // ElementFromHandleBuildCache
    ZARNO_UNUSED_SLOT(8)  // ElementFromPointBuildCache
    ZARNO_UNUSED_SLOT(9)  // GetFocusedElementBuildCache
    ZARNO_UNUSED_SLOT(10) // CreateTreeWalker
    ZARNO_UNUSED_SLOT(11) // get_ControlViewWalker
    ZARNO_UNUSED_SLOT(12) // get_ContentViewWalker
    ZARNO_UNUSED_SLOT(13) // get_RawViewWalker
    ZARNO_UNUSED_SLOT(14) // get_RawViewCondition
    ZARNO_UNUSED_SLOT(15) // get_ControlViewCondition
    ZARNO_UNUSED_SLOT(16) // get_ContentViewCondition
    ZARNO_UNUSED_SLOT(17) // CreateCacheRequest
    virtual HRESULT STDMETHODCALLTYPE CreateTrueCondition(IUIAutomationCondition **) = 0;
    ZARNO_UNUSED_SLOT(19) // CreateFalseCondition
    ZARNO_UNUSED_SLOT(20) // CreatePropertyCondition
    ZARNO_UNUSED_SLOT(21) // CreatePropertyConditionEx
    ZARNO_UNUSED_SLOT(22) // CreateAndCondition
    ZARNO_UNUSED_SLOT(23) // CreateAndConditionFromArray
    ZARNO_UNUSED_SLOT(24) // CreateAndConditionFromNativeArray
    ZARNO_UNUSED_SLOT(25) // CreateOrCondition
    ZARNO_UNUSED_SLOT(26) // CreateOrConditionFromArray
    ZARNO_UNUSED_SLOT(27) // CreateOrConditionFromNativeArray
    ZARNO_UNUSED_SLOT(28) // CreateNotCondition
    ZARNO_UNUSED_SLOT(29) // AddAutomationEventHandler
    ZARNO_UNUSED_SLOT(30) // RemoveAutomationEventHandler
    ZARNO_UNUSED_SLOT(31) // AddPropertyChangedEventHandlerNativeArray
    ZARNO_UNUSED_SLOT(32) // AddPropertyChangedEventHandler
    ZARNO_UNUSED_SLOT(33) // RemovePropertyChangedEventHandler
    ZARNO_UNUSED_SLOT(34) // AddStructureChangedEventHandler
    ZARNO_UNUSED_SLOT(35) // RemoveStructureChangedEventHandler
    virtual HRESULT STDMETHODCALLTYPE AddFocusChangedEventHandler(
        IUnknown *cacheRequest, IUIAutomationFocusChangedEventHandler *) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    RemoveFocusChangedEventHandler(IUIAutomationFocusChangedEventHandler *) = 0;
};

#undef ZARNO_UNUSED_SLOT

constexpr CLSID CLSID_CUIAutomation = {
    0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
constexpr IID IID_IUIAutomation = {
    0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
constexpr IID IID_IUIAutomationFocusChangedEventHandler = {
    0xc270f6b5, 0x5c69, 0x4290, {0x97, 0x45, 0x7a, 0x7f, 0x97, 0x16, 0x94, 0x68}};

} // namespace uia_client

namespace {

using namespace uia_client;

// How long any wait may take at the most: only a ceiling, each wait ends as soon as what it
// waits for has come. Wine on a loaded two-core machine answers slowly.
constexpr auto Deadline = std::chrono::seconds(120);

constexpr int Numbers = 49;
const wchar_t *const Submit = L"Abschicken";
const wchar_t *const Draw = L"Zahlen ziehen";

// Holds one reference to a COM object.
template <typename T> class Ref
{
  public:
    Ref() = default;
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    ~Ref()
    {
        if (p)
            p->Release();
    }
    T **Out() { return &p; }
    T *operator->() const { return p; }
    T *Get() const { return p; }
    explicit operator bool() const { return p != nullptr; }

  private:
    T *p = nullptr;
};

std::string Utf8(const std::wstring &text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

int Failures = 0;

void Check(bool ok, const std::wstring &what, const std::wstring &otherwise = {})
{
    const std::string line = (ok ? "ok   " : "FAIL ") + Utf8(what) +
                             (ok || otherwise.empty() ? "" : ": " + Utf8(otherwise)) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    if (!ok)
        ++Failures;
}

// Polls until condition holds or the deadline passes; says whether it held.
bool WaitFor(const std::function<bool()> &condition)
{
    const auto end = std::chrono::steady_clock::now() + Deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// A property's value, given to read while it is valid; fallback where it cannot be read or
// is of another type than the one asked for.
template <typename T, typename Read>
T Property(IUIAutomationElement *element, PROPERTYID id, VARTYPE type, T fallback, Read read)
{
    VARIANT value;
    VariantInit(&value);
    T result = fallback;
    if (SUCCEEDED(element->GetCurrentPropertyValueEx(id, TRUE, &value)) && value.vt == type)
        result = read(value);
    VariantClear(&value);
    return result;
}

std::wstring StringProperty(IUIAutomationElement *element, PROPERTYID id)
{
    return Property(element, id, VT_BSTR, std::wstring(), [](const VARIANT &v) {
        return v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : std::wstring();
    });
}

long LongProperty(IUIAutomationElement *element, PROPERTYID id)
{
    return Property(element, id, VT_I4, -1L, [](const VARIANT &v) { return long{v.lVal}; });
}

// -1 where the property cannot be read, so that a missing answer is neither true nor false.
int BoolProperty(IUIAutomationElement *element, PROPERTYID id)
{
    return Property(element, id, VT_BOOL, -1,
                    [](const VARIANT &v) { return v.boolVal != VARIANT_FALSE ? 1 : 0; });
}

// The element's centre on the screen, from its bounding rectangle (left, top, width, height).
bool Centre(IUIAutomationElement *element, POINT *centre)
{
    VARIANT value;
    VariantInit(&value);
    bool found = false;
    if (SUCCEEDED(
            element->GetCurrentPropertyValueEx(UIA_BoundingRectanglePropertyId, TRUE, &value)) &&
        value.vt == (VT_ARRAY | VT_R8) && value.parray &&
        value.parray->rgsabound[0].cElements == 4) {
        const auto *r = static_cast<const double *>(value.parray->pvData);
        found = r[2] > 0 && r[3] > 0;
        centre->x = LONG(r[0] + r[2] / 2);
        centre->y = LONG(r[1] + r[3] / 2);
    }
    VariantClear(&value);
    return found;
}

// A click of the left button at a point of Wine's desktop, made by the harness with X's own
// pointer (xdotool), as a user's mouse makes it: asked for on standard output, done when the
// harness answers on standard input. (Input sent from here with SendInput lost a release now
// and then under Wine 10: Wine takes X's pointer, left elsewhere, as the place of the release
// once the box holds the mouse, and the press ends as off the box.)
bool ClickAt(POINT at)
{
    std::printf("click %ld %ld\n", at.x, at.y);
    std::fflush(stdout);
    char answer[64];
    return std::fgets(answer, sizeof answer, stdin) && std::string(answer).rfind("done", 0) == 0;
}

// Records the name of every element that UI Automation reports as newly focused. Called on a
// thread of UI Automation's (this client is in the multithreaded apartment).
class FocusLog : public IUIAutomationFocusChangedEventHandler
{
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (iid == IID_IUnknown || iid == IID_IUIAutomationFocusChangedEventHandler) {
            *object = static_cast<IUIAutomationFocusChangedEventHandler *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Lives on main's stack, and outlives its registration.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement *sender) override
    {
        const std::wstring name = sender ? StringProperty(sender, UIA_NamePropertyId) : L"";
        const std::lock_guard<std::mutex> lock(mutex);
        names.push_back(name);
        return S_OK;
    }

    // The names reported since the first `from` of them.
    std::vector<std::wstring> Since(std::size_t from) const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return {names.begin() + std::ptrdiff_t(std::min(from, names.size())), names.end()};
    }
    std::size_t Count() const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return names.size();
    }

  private:
    std::atomic<ULONG> references{1};
    mutable std::mutex mutex;
    std::vector<std::wstring> names;
};
#pragma GCC diagnostic pop

std::wstring Joined(const std::vector<std::wstring> &items)
{
    std::wstring out;
    for (const std::wstring &item : items)
        out += (out.empty() ? L"" : L", ") + (L"\"" + item + L"\"");
    return L"[" + out + L"]";
}

bool Contains(const std::vector<std::wstring> &items, const std::wstring &item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

struct Element
{
    std::wstring name;
    long controlType;
    IUIAutomationElement *element; // held by the array it came from
};

// The elements that the window holds, each with its name and control type.
std::vector<Element> Descendants(IUIAutomationElement *window, IUIAutomationCondition *all,
                                 Ref<IUIAutomationElementArray> *holder)
{
    std::vector<Element> found;
    int length = 0;
    if (FAILED(window->FindAll(TreeScope_Descendants, all, holder->Out())) || !*holder ||
        FAILED((*holder)->get_Length(&length)))
        return found;
    for (int i = 0; i < length; ++i) {
        IUIAutomationElement *element = nullptr;
        if (FAILED((*holder)->GetElement(i, &element)) || !element)
            continue;
        found.push_back({StringProperty(element, UIA_NamePropertyId),
                         LongProperty(element, UIA_ControlTypePropertyId), element});
        element->Release(); // the array keeps its own reference
    }
    return found;
}

// What a kind of control should be in the tree: each name once, with the control type.
struct Kind
{
    std::wstring what;
    long controlType;
    std::vector<std::wstring> names;
};

std::vector<Kind> ExpectedKinds()
{
    Kind boxes{L"49 check boxes named by their numbers", UIA_CheckBoxControlTypeId, {}};
    for (int n = 1; n <= Numbers; ++n)
        boxes.names.push_back(std::to_wstring(n));
    Kind fields{L"twelve read-only fields named by row and place", UIA_TextControlTypeId, {}};
    for (const wchar_t *row : {L"Ausgewählt:", L"Gewinnzahlen:"}) {
        for (int place = 1; place <= 6; ++place)
            fields.names.push_back(std::wstring(row) + L" Zahl " + std::to_wstring(place));
    }
    return {boxes,
            {L"three buttons", UIA_ButtonControlTypeId, {Submit, Draw, L"Schließen"}},
            fields,
            {L"the group Einstellung", UIA_GroupControlTypeId, {L"Einstellung"}},
            {L"its two radio items",
             UIA_RadioButtonControlTypeId,
             {L"einmal ziehen", L"ziehen bis 4er"}}};
}

// Each name of the kind once among the elements, as that control type; else what is wrong.
std::wstring Mismatch(const Kind &kind, const std::vector<Element> &elements)
{
    std::wstring wrong;
    for (const std::wstring &name : kind.names) {
        int matches = 0;
        std::vector<std::wstring> others;
        for (const Element &e : elements) {
            if (e.name != name)
                continue;
            if (e.controlType == kind.controlType)
                ++matches;
            else
                others.push_back(L"control type " + std::to_wstring(e.controlType));
        }
        if (matches != 1)
            wrong +=
                (wrong.empty() ? L"" : L"; ") + (L"\"" + name + L"\" ") +
                (matches ? std::to_wstring(matches) + L" times"
                         : L"missing" + (others.empty() ? L"" : L" (as " + Joined(others) + L")"));
    }
    return wrong;
}

const Element *Named(const std::vector<Element> &elements, const std::wstring &name)
{
    for (const Element &e : elements) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

// The numbers of the boxes whose IsEnabled is not the one given.
std::vector<std::wstring> BoxesNot(const std::vector<Element> &elements, bool enabled)
{
    std::vector<std::wstring> off;
    for (int n = 1; n <= Numbers; ++n) {
        const Element *box = Named(elements, std::to_wstring(n));
        if (!box || BoolProperty(box->element, UIA_IsEnabledPropertyId) != int(enabled))
            off.push_back(std::to_wstring(n));
    }
    return off;
}

int Run()
{
    Ref<IUIAutomation> uia;
    if (FAILED(CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IUIAutomation, reinterpret_cast<void **>(uia.Out())))) {
        Check(false, L"UI Automation", L"CUIAutomation could not be created");
        return 1;
    }
    Ref<IUIAutomationCondition> all;
    if (FAILED(uia->CreateTrueCondition(all.Out()))) {
        Check(false, L"UI Automation", L"no condition");
        return 1;
    }

    // The top-level window by its title, and what UI Automation makes of it. (Searched from the
    // desktop's element, Wine's UI Automation does not find it among the desktop's children.)
    HWND handle = nullptr;
    WaitFor([&] { return (handle = FindWindowW(nullptr, L"Zarno")) != nullptr; });
    Ref<IUIAutomationElement> window;
    if (handle)
        uia->ElementFromHandle(handle, window.Out());
    Check(window && StringProperty(window.Get(), UIA_NamePropertyId) == L"Zarno" &&
              LongProperty(window.Get(), UIA_ControlTypePropertyId) == UIA_WindowControlTypeId,
          L"the window \"Zarno\", a Window",
          !handle   ? L"no top-level window of that title"
          : !window ? L"UI Automation has no element for it"
                    : L"named \"" + StringProperty(window.Get(), UIA_NamePropertyId) +
                          L"\", control type " +
                          std::to_wstring(LongProperty(window.Get(), UIA_ControlTypePropertyId)));
    if (!window)
        return 1;

    Ref<IUIAutomationElementArray> held;
    const std::vector<Element> elements = Descendants(window.Get(), all.Get(), &held);
    for (const Kind &kind : ExpectedKinds()) {
        const std::wstring wrong = Mismatch(kind, elements);
        Check(wrong.empty(), L"the tree: " + kind.what, wrong);
    }
    // The radio items belong to their group.
    const Element *group = Named(elements, L"Einstellung");
    std::vector<std::wstring> items;
    Ref<IUIAutomationElementArray> children;
    int count = 0;
    if (group &&
        SUCCEEDED(group->element->FindAll(TreeScope_Children, all.Get(), children.Out())) &&
        children && SUCCEEDED(children->get_Length(&count))) {
        for (int i = 0; i < count; ++i) {
            Ref<IUIAutomationElement> child;
            if (SUCCEEDED(children->GetElement(i, child.Out())) && child)
                items.push_back(StringProperty(child.Get(), UIA_NamePropertyId));
        }
    }
    Check(items == std::vector<std::wstring>{L"einmal ziehen", L"ziehen bis 4er"},
          L"the tree: the radio items are the group's children", L"its children: " + Joined(items));

    const Element *submit = Named(elements, Submit);
    const Element *draw = Named(elements, Draw);
    if (!submit || !draw || BoxesNot(elements, true).size() == Numbers) {
        Check(false, L"the controls to play with", L"not in the tree");
        return 1;
    }
    const std::vector<std::wstring> closed = BoxesNot(elements, true);
    Check(closed.empty(), L"at the start every box is enabled", L"not enabled: " + Joined(closed));
    Check(BoolProperty(draw->element, UIA_IsEnabledPropertyId) == 0,
          L"at the start \"Zahlen ziehen\" is disabled",
          L"IsEnabled " + std::to_wstring(BoolProperty(draw->element, UIA_IsEnabledPropertyId)));
    Check(BoolProperty(submit->element, UIA_IsEnabledPropertyId) == 1,
          L"at the start \"Abschicken\" is enabled");
    const std::wstring before = StringProperty(submit->element, UIA_FullDescriptionPropertyId);
    Check(before.empty(), L"at the start \"Abschicken\" has no description",
          L"\"" + before + L"\"");

    // The game's clicks: five that tick, each confirmed by the focus landing on its box, then a
    // sixth that clears the first box ticked (another box than the last: two clicks on one spot
    // could make a double click) and locks the grid.
    FocusLog focus;
    if (FAILED(uia->AddFocusChangedEventHandler(nullptr, &focus))) {
        Check(false, L"focus-changed events", L"the handler was refused");
        return 1;
    }
    const std::vector<int> clicks{3, 11, 19, 27, 35, 3};
    std::size_t seen = 0;
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        const std::wstring name = std::to_wstring(clicks[i]);
        POINT centre;
        if (!Centre(Named(elements, name)->element, &centre)) {
            Check(false, L"click on box " + name, L"it has no bounding rectangle");
            return 1;
        }
        if (i + 1 == clicks.size()) {
            const std::vector<std::wstring> early = BoxesNot(elements, true);
            Check(early.empty(), L"after five clicks every box is still enabled",
                  L"not enabled: " + Joined(early));
        }
        seen = focus.Count();
        if (!ClickAt(centre)) {
            Check(false, L"click on box " + name, L"the harness did not click");
            return 1;
        }
        if (i + 1 == clicks.size())
            break;
        const bool landed = WaitFor([&] { return Contains(focus.Since(seen), name); });
        Check(landed,
              L"click " + std::to_wstring(i + 1) + L" on box " + name + L": the focus moves to it",
              L"focus events since: " + Joined(focus.Since(seen)));
        if (!landed)
            return 1;
    }

    const bool moved = WaitFor([&] { return Contains(focus.Since(seen), Submit); });
    Check(moved, L"the sixth click (clearing box 3) moves the focus to \"Abschicken\"",
          L"focus events since: " + Joined(focus.Since(seen)));
    std::vector<std::wstring> open;
    const bool locked = WaitFor([&] { return (open = BoxesNot(elements, false)).empty(); });
    Check(locked, L"after the sixth click every box is disabled",
          L"still enabled: " + Joined(open));

    const std::wstring expected = L"Zahlen gesperrt nach sechs Klicks, angekreuzt: 11, 19, 27, 35.";
    std::wstring said;
    const bool told = WaitFor([&] {
        return (said = StringProperty(submit->element, UIA_FullDescriptionPropertyId)) == expected;
    });
    Check(told, L"\"Abschicken\" then says: " + expected,
          L"its FullDescription is \"" + said + L"\"");

    uia->RemoveFocusChangedEventHandler(&focus);
    return Failures ? 1 : 0;
}

} // namespace

int main()
{
    // The multithreaded apartment: UI Automation calls the focus handler on a thread of its
    // own, with no message loop needed here.
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        std::puts("FAIL COM could not be initialised");
        return 1;
    }
    const int status = Run();
    CoUninitialize();
    std::printf("%s\n", status ? "UI Automation: some checks failed" : "UI Automation: all passed");
    return status;
}
