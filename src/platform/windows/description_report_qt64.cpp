// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A new description told to UI Automation, which Windows screen readers such as Narrator
// listen to: Qt offers the description as help text but does not say when it changes, so the
// change goes out as a notification of the window, with what it adds, which a screen reader
// speaks.

#include "platform/description_report.h"

#include <QAccessible>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <windows.h> // with OLE: BSTR, IUnknown

namespace {

// Looked up when first needed: Windows before 10 (and Wine) may lack the notification.
using HostProvider = HRESULT(WINAPI *)(HWND, IUnknown **);
using RaiseNotification = HRESULT(WINAPI *)(IUnknown *, int kind, int processing, BSTR, BSTR);
constexpr int ActionCompleted = 2;     // NotificationKind_ActionCompleted
constexpr int ImportantMostRecent = 1; // NotificationProcessing_ImportantMostRecent

} // namespace

void ReportDescription(QWidget *control, const QString & /*description*/, const QString &news)
{
    static const HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    static const auto hostProvider = reinterpret_cast<HostProvider>(
        reinterpret_cast<void *>(core ? GetProcAddress(core, "UiaHostProviderFromHwnd") : nullptr));
    static const auto raise = reinterpret_cast<RaiseNotification>(reinterpret_cast<void *>(
        core ? GetProcAddress(core, "UiaRaiseNotificationEvent") : nullptr));
    const QWindow *window = control->window()->windowHandle();
    if (!QAccessible::isActive() || !hostProvider || !raise || !window)
        return;
    IUnknown *provider = nullptr;
    if (FAILED(hostProvider(reinterpret_cast<HWND>(window->winId()), &provider)) || !provider)
        return;
    BSTR said =
        SysAllocStringLen(reinterpret_cast<const OLECHAR *>(news.utf16()), UINT(news.size()));
    BSTR activity = SysAllocString(L"zarno");
    raise(provider, ActionCompleted, ImportantMostRecent, said, activity);
    SysFreeString(activity);
    SysFreeString(said);
    provider->Release();
}
