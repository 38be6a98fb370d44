// What an "End" run with nothing pending cannot do without: it imports only kernel32 and
// shell32, asks the shell for the application-data folder and reads one small file there.
#include <windows.h>
#include <shlobj.h>

#include <string>

int main() {
    LPITEMIDLIST items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &items))) return 1;
    char folder[MAX_PATH] = {};
    const BOOL found = SHGetPathFromIDListA(items, folder);
    ILFree(items);
    if (!found) return 1;
    const std::string path = std::string(folder) + "\\huebox\\huebox.prefs";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    char bytes[4096];
    DWORD got = 0;
    ReadFile(file, bytes, sizeof bytes, &got, nullptr);
    CloseHandle(file);
    return 0;
}
