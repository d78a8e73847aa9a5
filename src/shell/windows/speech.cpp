// Speech on Windows: each text becomes a UI Automation notification, which Narrator and NVDA read
// while the game's window has the focus. The call came with Windows 10 1709: where the system
// lacks it (older Windows, Wine), the game plays on without a word.
#include "shell/speech.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

// After windows.h, which they assume.
#include <ole2.h>
#include <uiautomationcore.h>

#include <array>
#include <cstdio>
#include <type_traits>

#include "facts.h"

namespace {

// Not in mingw-w64's headers: the values of Windows' NotificationKind and NotificationProcessing.
// Every text answers what the player just did; "All" queues it after whatever the screen reader
// is saying, where the "Important" kinds would cut that off and "MostRecent" would drop the
// card's name when the draw's verdict follows at once.
constexpr int kNotificationKindActionCompleted = 2;
constexpr int kNotificationProcessingAll = 2;
// uiautomationcoreapi.h, which holds it, does not compile as C++ (a parameter named "new").
constexpr LONG kUiaRootObjectId = -25;
constexpr const wchar_t* kWindowClass = L"TavrinSpeech";

using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using ReturnRawElementProvider = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
using DisconnectProvider = HRESULT(WINAPI*)(IRawElementProviderSimple*);

// UIAutomationCore.dll, looked up at run time: mingw-w64 does not declare the notification call,
// and a program importing it would not start at all where it is missing.
struct Automation {
    HMODULE module = nullptr;
    RaiseNotification raiseNotification = nullptr;
    HostProviderFromHwnd hostProviderFromHwnd = nullptr;
    ReturnRawElementProvider returnRawElementProvider = nullptr;
    DisconnectProvider disconnectProvider = nullptr;  // Windows 8 and later
};

// The element the notifications come from: nothing of its own, the child window it stands for
// gives UI Automation the rest. Called on the game's thread only (no COM threading asked).
class Announcer final : public IRawElementProviderSimple {
public:
    Announcer(const Automation* automation, HWND window)
        : automation_(automation), window_(window) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple)) {
            *object = static_cast<IRawElementProviderSimple*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        if (options == nullptr) {
            return E_POINTER;
        }
        *options = ProviderOptions_ServerSideProvider;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** pattern) override {
        if (pattern == nullptr) {
            return E_POINTER;
        }
        *pattern = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID, VARIANT* value) override {
        if (value == nullptr) {
            return E_POINTER;
        }
        value->vt = VT_EMPTY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    get_HostRawElementProvider(IRawElementProviderSimple** host) override {
        if (host == nullptr) {
            return E_POINTER;
        }
        return automation_->hostProviderFromHwnd(window_, host);
    }

private:
    ~Announcer() = default;
    const Automation* automation_;
    HWND window_;
    LONG references_ = 1;
};

struct Speech {
    Automation automation;
    bool automationTried = false;
    ATOM windowClass = 0;
    // A child of the game's window, with a window procedure of its own: UI Automation asks for
    // the provider by a sent WM_GETOBJECT, which SDL's message hook never sees.
    HWND window = nullptr;
    Announcer* announcer = nullptr;
};

Speech* speechState() {
    static Speech speech;
    return &speech;
}

void loadAutomation(Automation* automation) {
    automation->module = LoadLibraryW(L"UIAutomationCore.dll");
    if (automation->module == nullptr) {
        return;
    }
    // GetProcAddress returns a plain FARPROC for every export.
    const auto find = [automation](auto* function, const char* name) {
        *function = reinterpret_cast<std::remove_pointer_t<decltype(function)>>(
            reinterpret_cast<void*>(GetProcAddress(automation->module, name)));
    };
    find(&automation->raiseNotification, "UiaRaiseNotificationEvent");
    find(&automation->hostProviderFromHwnd, "UiaHostProviderFromHwnd");
    find(&automation->returnRawElementProvider, "UiaReturnRawElementProvider");
    find(&automation->disconnectProvider, "UiaDisconnectProvider");
    if (automation->raiseNotification == nullptr || automation->hostProviderFromHwnd == nullptr ||
        automation->returnRawElementProvider == nullptr) {
        FreeLibrary(automation->module);
        *automation = Automation{};
    }
}

void releaseAnnouncer(Speech* speech) {
    if (speech->announcer == nullptr) {
        return;
    }
    // Clients still holding the element get an error from it, not the game's freed memory.
    if (speech->automation.disconnectProvider != nullptr) {
        speech->automation.disconnectProvider(speech->announcer);
    }
    speech->announcer->Release();
    speech->announcer = nullptr;
}

LRESULT CALLBACK speechWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* speech = reinterpret_cast<Speech*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (speech == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
        case WM_GETOBJECT:
            // The object id comes in the low 32 bits, sign-extended or not.
            if (static_cast<LONG>(lParam) == kUiaRootObjectId && speech->announcer != nullptr) {
                return speech->automation.returnRawElementProvider(window, wParam, lParam,
                                                                   speech->announcer);
            }
            break;
        case WM_DESTROY:
            // UI Automation lets go of what it was given for this window.
            speech->automation.returnRawElementProvider(window, 0, 0, nullptr);
            break;
        case WM_NCDESTROY:
            // Also reached when the game's window goes first and takes its children with it.
            releaseAnnouncer(speech);
            speech->window = nullptr;
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND gameWindow() {
    // The texts answer the player's keys and clicks, so the game's window has the keyboard focus;
    // a screen reader reads no notification from a window without it anyway.
    SDL_Window* window = SDL_GetKeyboardFocus();
    SDL_SysWMinfo info{};
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_WINDOWS) {
        return nullptr;
    }
    return info.info.win.window;
}

bool openAnnouncer(Speech* speech) {
    const HWND parent = gameWindow();
    if (parent == nullptr) {
        return false;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (speech->windowClass == 0) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = speechWindowProcedure;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kWindowClass;
        speech->windowClass = RegisterClassExW(&windowClass);
        if (speech->windowClass == 0) {
            return false;
        }
    }
    // No size: it covers none of the board, takes no click and no focus.
    speech->window = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                     parent, nullptr, instance, speech);
    if (speech->window == nullptr) {
        return false;
    }
    speech->announcer = new Announcer(&speech->automation, speech->window);
    return true;
}

void loadAutomationOnce(Speech* speech) {
    if (!speech->automationTried) {
        speech->automationTried = true;
        loadAutomation(&speech->automation);
    }
}

bool speechReady(Speech* speech) {
    loadAutomationOnce(speech);
    if (speech->automation.module == nullptr) {
        return false;
    }
    return speech->announcer != nullptr || openAnnouncer(speech);
}

}  // namespace

// The library is loaded before the first text, so that the first key the player presses does not
// wait on it. A system without the call is no fault to report: nothing goes to the log.
void openSpeech(std::FILE*) {
    loadAutomationOnce(speechState());
}

void closeSpeech() {
    Speech* speech = speechState();
    if (speech->window != nullptr) {
        DestroyWindow(speech->window);  // gives the element up and releases it
    }
    if (speech->windowClass != 0) {
        UnregisterClassW(kWindowClass, GetModuleHandleW(nullptr));
    }
    if (speech->automation.module != nullptr) {
        FreeLibrary(speech->automation.module);
    }
    *speech = Speech{};
}

void speak(const char* text) {
    Speech* speech = speechState();
    if (text == nullptr || text[0] == '\0' || !speechReady(speech)) {
        return;
    }
    // A UTF-8 text takes no more UTF-16 units than it has bytes.
    std::array<wchar_t, kSpeechSize> wide{};
    if (MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), static_cast<int>(wide.size())) ==
        0) {
        return;
    }
    std::array<wchar_t, 64> activity{};
    MultiByteToWideChar(CP_UTF8, 0, facts::kApplication, -1, activity.data(),
                        static_cast<int>(activity.size()));
    BSTR display = SysAllocString(wide.data());
    BSTR activityId = SysAllocString(activity.data());
    if (display != nullptr && activityId != nullptr) {
        speech->automation.raiseNotification(speech->announcer, kNotificationKindActionCompleted,
                                             kNotificationProcessingAll, display, activityId);
    }
    SysFreeString(display);
    SysFreeString(activityId);
}
