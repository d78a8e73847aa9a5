/* A UIAutomationCore.dll for the Wine tests only (never in the zip): it has the notification call
 * that Wine's lacks, and writes down each call as the game makes it, with what a screen reader
 * would find behind it: the window the element stands for, whether that window hands the
 * element out when asked, and how many references the game holds on it. The other calls the
 * game makes answer as Wine's do when no client listens.
 *
 * One line per call, in UTF-8, to the file named by TAVRIN_UIA_RECORD (a Windows path):
 *   notify TAB text TAB kind TAB processing TAB activity TAB window TAB title TAB answer TAB refs
 *     window: child (of a top-level window), top-level, or none; title: that top-level window's
 *     title; answer: answers when WM_GETOBJECT on the window returns the same element, else
 *     silent; refs: the references the game holds on the element
 *   release TAB window        the window's element given up (UiaReturnRawElementProvider, NULL)
 *   disconnect TAB refs       UiaDisconnectProvider, with the references left at that moment
 *   final TAB refs            the references left once the recorder lets go of the element, as
 *                             the process ends: 0 when the game released its own
 */
#define COBJMACROS
#include <windows.h>
#include <ole2.h>
#include <stdio.h>
#include <uiautomationcore.h>
#include <uiautomationcoreapi.h>

static HWND hosted;        /* the window of the latest host provider asked for */
static HWND answeredBy;    /* the latest UiaReturnRawElementProvider call */
static IRawElementProviderSimple* answered;

static void record(const char* format, ...) {
    char path[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("TAVRIN_UIA_RECORD", path, sizeof path);
    if (n == 0 || n >= sizeof path) {
        return;
    }
    FILE* out = fopen(path, "ab");
    if (out == NULL) {
        return;
    }
    va_list args;
    va_start(args, format);
    vfprintf(out, format, args);
    va_end(args);
    fclose(out);
}

static void utf8(const WCHAR* text, char* out, int size) {
    out[0] = '\0';
    if (text != NULL && WideCharToMultiByte(CP_UTF8, 0, text, -1, out, size, NULL, NULL) == 0) {
        snprintf(out, size, "(unreadable)");
    }
}

static ULONG referencesHeld(IRawElementProviderSimple* element) {
    IRawElementProviderSimple_AddRef(element);
    return IRawElementProviderSimple_Release(element);
}

/* The host provider Windows gives for a window: the recorder only needs to know which window. */
static HRESULT STDMETHODCALLTYPE hostQueryInterface(IRawElementProviderSimple* self, REFIID iid,
                                                    void** object) {
    if (IsEqualIID(iid, &IID_IUnknown) || IsEqualIID(iid, &IID_IRawElementProviderSimple)) {
        *object = self;
        return S_OK;
    }
    *object = NULL;
    return E_NOINTERFACE;
}
static ULONG STDMETHODCALLTYPE hostAddRef(IRawElementProviderSimple* self) { (void)self; return 2; }
static ULONG STDMETHODCALLTYPE hostRelease(IRawElementProviderSimple* self) { (void)self; return 1; }
static HRESULT STDMETHODCALLTYPE hostOptions(IRawElementProviderSimple* self, enum ProviderOptions* o) {
    (void)self;
    *o = ProviderOptions_ClientSideProvider;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE hostPattern(IRawElementProviderSimple* self, PATTERNID id, IUnknown** p) {
    (void)self; (void)id;
    *p = NULL;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE hostProperty(IRawElementProviderSimple* self, PROPERTYID id, VARIANT* v) {
    (void)self; (void)id;
    v->vt = VT_EMPTY;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE hostHost(IRawElementProviderSimple* self, IRawElementProviderSimple** h) {
    (void)self;
    *h = NULL;
    return S_OK;
}
static IRawElementProviderSimpleVtbl hostVtbl = {hostQueryInterface, hostAddRef, hostRelease,
                                                 hostOptions, hostPattern, hostProperty, hostHost};
static IRawElementProviderSimple host = {&hostVtbl};

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND window,
                                                             IRawElementProviderSimple** provider) {
    if (provider == NULL) {
        return E_INVALIDARG;
    }
    *provider = NULL;
    if (!IsWindow(window)) {
        return E_INVALIDARG;
    }
    hosted = window;
    *provider = &host;
    return S_OK;
}

__declspec(dllexport) LRESULT WINAPI UiaReturnRawElementProvider(HWND window, WPARAM wParam,
                                                                 LPARAM lParam,
                                                                 IRawElementProviderSimple* element) {
    (void)wParam; (void)lParam;
    if (element == NULL) {
        record("release\t%s\n", IsWindow(window) ? "window" : "no window");
        return 0;
    }
    answeredBy = window;
    answered = element;
    return 0;
}

/* Kept from its disconnection to the end of the process, when the recorder lets go of it last. */
static IRawElementProviderSimple* givenUp;

__declspec(dllexport) HRESULT WINAPI UiaDisconnectProvider(IRawElementProviderSimple* element) {
    if (element == NULL) {
        return E_INVALIDARG;
    }
    record("disconnect\t%lu\n", referencesHeld(element));
    if (givenUp == NULL) {
        IRawElementProviderSimple_AddRef(element);
        givenUp = element;
    }
    return S_OK;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance; (void)reserved;
    if (reason == DLL_PROCESS_DETACH && givenUp != NULL) {
        record("final\t%lu\n", IRawElementProviderSimple_Release(givenUp));
        givenUp = NULL;
    }
    return TRUE;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseNotificationEvent(IRawElementProviderSimple* element,
                                                               int kind, int processing,
                                                               BSTR text, BSTR activity) {
    char said[1024], activityText[256], title[512] = "";
    const char* place = "none";
    const char* answer = "silent";
    if (element == NULL) {
        return E_INVALIDARG;
    }
    utf8(text, said, sizeof said);
    utf8(activity, activityText, sizeof activityText);

    IRawElementProviderSimple* found = NULL;
    hosted = NULL;
    if (SUCCEEDED(IRawElementProviderSimple_get_HostRawElementProvider(element, &found)) &&
        hosted != NULL) {
        HWND top = GetAncestor(hosted, GA_ROOT);
        WCHAR wide[256] = L"";
        place = top == hosted ? "top-level" : "child";
        GetWindowTextW(top, wide, 256);
        utf8(wide, title, sizeof title);
        /* As UI Automation asks a window for its element. */
        answered = NULL;
        SendMessageW(hosted, WM_GETOBJECT, 0, (LPARAM)UiaRootObjectId);
        if (answered == element && answeredBy == hosted) {
            answer = "answers";
        }
    }
    if (found != NULL) {
        IRawElementProviderSimple_Release(found);
    }
    record("notify\t%s\t%d\t%d\t%s\t%s\t%s\t%s\t%lu\n", said, kind, processing, activityText, place,
           title, answer, referencesHeld(element));
    return S_OK;
}
