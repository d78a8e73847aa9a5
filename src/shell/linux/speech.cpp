// Speech on Linux: speech-dispatcher, the server Orca itself speaks through, at Orca's own
// priority (MESSAGE), so that the game's words queue after the screen reader's instead of
// cutting them off or being cut; and only while a screen reader runs, so that a sighted player
// never hears the game.
#include "shell/speech.h"

#include <SDL.h>
#include <dbus/dbus.h>
#include <dirent.h>
#include <libspeechd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// A screen reader started or stopped mid-game is noticed within this; each look costs one
// round trip on the session bus and a walk through /proc.
constexpr Uint64 kReaderCheckPeriodMs = 2000;
// A server that is missing or went away is asked again this often, never on every text.
constexpr Uint64 kServerRetryPeriodMs = 2000;
// The accessibility bus answers at once or is stuck: the game never waits longer than this.
constexpr int kBusTimeoutMs = 200;
constexpr std::size_t kAddressSize = 512;
using BusAddress = std::array<char, kAddressSize>;

struct Speech {
    std::FILE* logFile = nullptr;
    BusAddress busAddress{};
    DBusConnection* bus = nullptr;
    SPDConnection* server = nullptr;
    bool readerRuns = false;
    bool readerChecked = false;
    Uint64 readerCheckedAt = 0;
    bool serverTried = false;
    Uint64 serverTriedAt = 0;
    bool failureLogged = false;
};

// speak() is called from all over the game with nothing but the text: the one connection lives
// here, from openSpeech to closeSpeech.
Speech& speechState() {
    static Speech speech;
    return speech;
}

// The session bus as libdbus would find it, without ever launching one: the variable, else the
// user's bus in the runtime folder; "" when there is none.
void sessionBusAddress(const char* fromEnvironment, const char* runtimeDir, BusAddress* address) {
    (*address)[0] = '\0';
    if (fromEnvironment != nullptr && fromEnvironment[0] != '\0') {
        std::snprintf(address->data(), address->size(), "%s", fromEnvironment);
    } else if (runtimeDir != nullptr && runtimeDir[0] != '\0') {
        std::snprintf(address->data(), address->size(), "unix:path=%s/bus", runtimeDir);
    }
}

void connectToBus(Speech* speech) {
    if (speech->busAddress[0] == '\0') {
        return;
    }
    DBusError error;
    dbus_error_init(&error);
    // A private connection: SDL shares the library, and a shared one would end the process when
    // the bus goes away.
    speech->bus = dbus_connection_open_private(speech->busAddress.data(), &error);
    if (speech->bus != nullptr && !dbus_bus_register(speech->bus, &error)) {
        dbus_connection_close(speech->bus);
        dbus_connection_unref(speech->bus);
        speech->bus = nullptr;
    }
    dbus_error_free(&error);
}

void disconnectFromBus(Speech* speech) {
    if (speech->bus != nullptr) {
        dbus_connection_close(speech->bus);
        dbus_connection_unref(speech->bus);
        speech->bus = nullptr;
    }
}

// What the accessibility bus says of the desktop's screen reader setting (GNOME's, MATE's and
// Cinnamon's switch, which also starts Orca). Orca started by hand sets only IsEnabled, which
// stays on after it ends and which any assistive program sets: never a sign of a screen reader.
bool screenReaderEnabled(Speech* speech) {
    if (speech->bus != nullptr && !dbus_connection_get_is_connected(speech->bus)) {
        disconnectFromBus(speech);
    }
    if (speech->bus == nullptr) {
        connectToBus(speech);
    }
    if (speech->bus == nullptr) {
        return false;
    }
    DBusMessage* call = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                     "org.freedesktop.DBus.Properties", "Get");
    if (call == nullptr) {
        return false;
    }
    const char* interface = "org.a11y.Status";
    const char* property = "ScreenReaderEnabled";
    dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                             DBUS_TYPE_INVALID);
    // Asking must not start the accessibility bus for a player who never uses one.
    dbus_message_set_auto_start(call, FALSE);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(speech->bus, call, kBusTimeoutMs, nullptr);
    dbus_message_unref(call);
    if (reply == nullptr) {
        return false;
    }
    dbus_bool_t enabled = FALSE;
    DBusMessageIter top;
    DBusMessageIter variant;
    if (dbus_message_iter_init(reply, &top) &&
        dbus_message_iter_get_arg_type(&top) == DBUS_TYPE_VARIANT) {
        dbus_message_iter_recurse(&top, &variant);
        if (dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_BOOLEAN) {
            dbus_message_iter_get_basic(&variant, &enabled);
        }
    }
    dbus_message_unref(reply);
    return enabled != FALSE;
}

// The value of NAME in a process's environment (NAME=value\0 records), nullptr if absent.
const char* environmentValue(const char* environ, std::size_t size, const char* name) {
    const std::size_t nameLength = std::strlen(name);
    for (std::size_t at = 0; at < size; at += std::strlen(environ + at) + 1) {
        if (std::strncmp(environ + at, name, nameLength) == 0 && environ[at + nameLength] == '=') {
            return environ + at + nameLength + 1;
        }
    }
    return nullptr;
}

// Whether process `pid` is an Orca of this player, on this desktop's session bus (another
// session's screen reader, or a test's, speaks for someone else).
bool isOurOrca(const Speech* speech, const char* pid) {
    std::array<char, 64> path{};
    std::snprintf(path.data(), path.size(), "/proc/%s/comm", pid);
    std::FILE* file = std::fopen(path.data(), "r");
    if (file == nullptr) {
        return false;
    }
    std::array<char, 32> name{};
    const bool orca = std::fgets(name.data(), name.size(), file) != nullptr &&
                      std::strcmp(name.data(), "orca\n") == 0;
    std::fclose(file);
    struct stat owner {};
    std::snprintf(path.data(), path.size(), "/proc/%s", pid);
    if (!orca || stat(path.data(), &owner) != 0 || owner.st_uid != getuid()) {
        return false;
    }
    std::snprintf(path.data(), path.size(), "/proc/%s/environ", pid);
    file = std::fopen(path.data(), "r");
    if (file == nullptr) {
        return false;
    }
    static constexpr std::size_t kEnvironmentSize = 64 * 1024;
    std::array<char, kEnvironmentSize + 1> environment{};
    const std::size_t size = std::fread(environment.data(), 1, kEnvironmentSize, file);
    std::fclose(file);
    BusAddress theirs{};
    sessionBusAddress(environmentValue(environment.data(), size, "DBUS_SESSION_BUS_ADDRESS"),
                      environmentValue(environment.data(), size, "XDG_RUNTIME_DIR"), &theirs);
    return std::strcmp(theirs.data(), speech->busAddress.data()) == 0;
}

bool orcaRuns(const Speech* speech) {
    // Without a session bus no screen reader can be this desktop's.
    if (speech->busAddress[0] == '\0') {
        return false;
    }
    DIR* processes = opendir("/proc");
    if (processes == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = readdir(processes)) {
        if (entry->d_name[0] >= '1' && entry->d_name[0] <= '9' &&
            isOurOrca(speech, entry->d_name)) {
            found = true;
            break;
        }
    }
    closedir(processes);
    return found;
}

bool screenReaderRuns(Speech* speech) {
    const Uint64 now = SDL_GetTicks64();
    if (!speech->readerChecked || now - speech->readerCheckedAt >= kReaderCheckPeriodMs) {
        speech->readerRuns = screenReaderEnabled(speech) || orcaRuns(speech);
        speech->readerChecked = true;
        speech->readerCheckedAt = now;
    }
    return speech->readerRuns;
}

bool connectToServer(Speech* speech) {
    const Uint64 now = SDL_GetTicks64();
    if (speech->serverTried && now - speech->serverTriedAt < kServerRetryPeriodMs) {
        return false;
    }
    speech->serverTried = true;
    speech->serverTriedAt = now;
    char* error = nullptr;
    // The address from SPEECHD_ADDRESS or the user's socket. No spawning: a screen reader has
    // the server running already, and a game should not start one of its own.
    speech->server = spd_open2("tavrin", "game", nullptr, SPD_MODE_SINGLE, nullptr, 0, &error);
    if (speech->server != nullptr && spd_set_language(speech->server, "fr") != 0) {
        spd_close(speech->server);
        speech->server = nullptr;
    }
    if (speech->server == nullptr && !speech->failureLogged) {
        std::fprintf(speech->logFile,
                     "Speech: speech-dispatcher does not answer (%s); silent until it does\n",
                     error != nullptr ? error : "its language cannot be set");
        std::fflush(speech->logFile);
        speech->failureLogged = true;
    }
    std::free(error);
    return speech->server != nullptr;
}

// One line: the library does not escape a dot after a bare line feed, which would end the
// message early and leave the rest to be read as commands.
void oneLine(const char* text, SpeechText* line) {
    std::snprintf(line->data(), line->size(), "%s", text);
    for (char& c : *line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
}

}  // namespace

void openSpeech(std::FILE* logFile) {
    Speech& speech = speechState();
    speech = Speech{};
    speech.logFile = logFile;
    sessionBusAddress(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"),
                      &speech.busAddress);
    // A server that went away must fail the call, not end the game.
    std::signal(SIGPIPE, SIG_IGN);
}

void closeSpeech() {
    Speech& speech = speechState();
    if (speech.server != nullptr) {
        spd_close(speech.server);
    }
    disconnectFromBus(&speech);
    speech = Speech{};
}

void speak(const char* text) {
    Speech& speech = speechState();
    if (speech.logFile == nullptr || text[0] == '\0' || !screenReaderRuns(&speech)) {
        return;
    }
    SpeechText line{};
    oneLine(text, &line);
    if (speech.server == nullptr && !connectToServer(&speech)) {
        return;
    }
    if (spd_say(speech.server, SPD_MESSAGE, line.data()) >= 0) {
        return;
    }
    // Every call fails once the server has gone: a server started anew takes this text.
    spd_close(speech.server);
    speech.server = nullptr;
    speech.serverTried = false;
    if (connectToServer(&speech)) {
        spd_say(speech.server, SPD_MESSAGE, line.data());
    }
}
