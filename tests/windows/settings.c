/* The Wine tests' way to change the user's settings as the Settings app does: through
 * SystemParametersInfo, saved in the profile and announced to every window (WM_SETTINGCHANGE).
 *   settings.exe animations on|off     Windows' "Animation effects"
 *   settings.exe screenreader on|off   the flag screen readers raise while they run
 *   settings.exe show                  prints both, "animations=N screenreader=N"
 */
#include <windows.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    BOOL animations = FALSE, reader = FALSE;
    if (argc == 2 && strcmp(argv[1], "show") == 0) {
        if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0) ||
            !SystemParametersInfoW(SPI_GETSCREENREADER, 0, &reader, 0)) {
            return 1;
        }
        printf("animations=%d screenreader=%d\n", animations ? 1 : 0, reader ? 1 : 0);
        return 0;
    }
    if (argc != 3 || (strcmp(argv[2], "on") != 0 && strcmp(argv[2], "off") != 0)) {
        fprintf(stderr, "usage: settings.exe animations|screenreader on|off, or show\n");
        return 2;
    }
    const BOOL on = strcmp(argv[2], "on") == 0;
    const UINT flags = SPIF_UPDATEINIFILE | SPIF_SENDCHANGE;
    if (strcmp(argv[1], "animations") == 0) {
        /* This one takes its value in the pointer itself. */
        return SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, (PVOID)(UINT_PTR)on, flags) ? 0 : 1;
    }
    if (strcmp(argv[1], "screenreader") == 0) {
        return SystemParametersInfoW(SPI_SETSCREENREADER, on, NULL, flags) ? 0 : 1;
    }
    return 2;
}
