// Reading the resources of a program file as Windows reads them: its version data through
// GetFileVersionInfo, its icon and its manifest through the resource functions, from the file
// itself, so that a test sees what Explorer and the loader get.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli.h"
#include "commands.h"

namespace robot {
namespace {

// The names of a version resource's StringFileInfo values that Explorer's Details page and the
// tests read; the block cannot be listed, only asked for by name.
constexpr const char* kVersionStrings[] = {
    "CompanyName",    "FileDescription",  "FileVersion", "InternalName",
    "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion",
};

std::string dotted(DWORD high, DWORD low) {
    return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." +
           std::to_string(HIWORD(low)) + "." + std::to_string(LOWORD(low));
}

// The file's resources without running any of its code. Never freed: the robot ends after
// its one command.
HMODULE load_as_data(const std::string& path) {
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// The bytes of one resource, or nothing.
std::string resource_bytes(HMODULE module, LPCSTR name, LPCSTR type) {
    HRSRC found = FindResourceA(module, name, type);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    return std::string(static_cast<const char*>(data), SizeofResource(module, found));
}

// The name of a resource as EnumResourceNames gives it, kept beyond the callback, in which a
// text name's storage lives.
struct ResourceName {
    ULONG_PTR id = 0;  // when numeric
    std::string text;  // otherwise

    LPCSTR get() const { return text.empty() ? MAKEINTRESOURCEA(id) : text.c_str(); }
};

// Keeps the first name in found and ends the enumeration there.
BOOL CALLBACK first_name(HMODULE, LPCSTR, LPSTR name, LONG_PTR found) {
    auto& first = *reinterpret_cast<ResourceName*>(found);
    if (IS_INTRESOURCE(name))
        first.id = reinterpret_cast<ULONG_PTR>(name);
    else
        first.text = name;
    return FALSE;
}

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The layout of a group icon resource: a header, then one entry per image.
#pragma pack(push, 2)
struct GroupIconHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct GroupIconEntry {
    BYTE width;  // 0 means 256
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bit_count;
    DWORD bytes;
    WORD id;  // of its RT_ICON resource
};
#pragma pack(pop)

// "WxH BITS-bit FORMAT" of one image, the size as the group lists it; "holding WxH" follows
// when the image's own data has another size.
std::string describe_image(const GroupIconEntry& entry, const std::string& data) {
    const int width = entry.width ? entry.width : 256;
    const int height = entry.height ? entry.height : 256;
    std::string line = std::to_string(width) + "x" + std::to_string(height) + " " +
                       std::to_string(entry.bit_count) + "-bit ";
    long data_width = 0;
    long data_height = 0;
    if (data.size() >= 24 && data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
        line += "png";
        data_width = static_cast<long>(big_endian(data, 16));  // IHDR's width and height
        data_height = static_cast<long>(big_endian(data, 20));
    } else if (data.size() >= sizeof(BITMAPINFOHEADER)) {
        line += "bmp";
        BITMAPINFOHEADER header;
        std::memcpy(&header, data.data(), sizeof header);
        data_width = header.biWidth;
        data_height = header.biHeight / 2;  // the colour rows, then the mask's
    } else {
        return line + "unreadable";
    }
    if (data_width != width || data_height != height)
        line += " holding " + std::to_string(data_width) + "x" + std::to_string(data_height);
    return line;
}

}  // namespace

int version_info(const Args& args) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(args[0].c_str(), &ignored);
    std::vector<char> block(size);
    if (!size || !GetFileVersionInfoA(args[0].c_str(), 0, size, block.data()))
        return fail(kFailed, "no version data in " + args[0]);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) ||
        length < sizeof *fixed)
        return fail(kFailed, "no fixed version data in " + args[0]);
    print_line("file-version " + dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
    print_line("product-version " + dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
    // The strings of the first language the file lists, as Explorer shows them.
    WORD* translation = nullptr;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translation), &length) ||
        length < 2 * sizeof(WORD))
        return fail(kFailed, "no translation listed in " + args[0]);
    char language[16];
    std::snprintf(language, sizeof language, "%04x%04x", translation[0], translation[1]);
    for (const char* name : kVersionStrings) {
        const std::string key = std::string("\\StringFileInfo\\") + language + "\\" + name;
        char* value = nullptr;
        if (VerQueryValueA(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) &&
            length > 0)
            print_line(std::string(name) + "=" + value);
    }
    return kSucceeded;
}

int icon_images(const Args& args) {
    HMODULE module = load_as_data(args[0]);
    if (!module) return fail(kFailed, "cannot read the resources of " + args[0]);
    ResourceName group_name;
    EnumResourceNamesA(module, RT_GROUP_ICON, first_name, reinterpret_cast<LONG_PTR>(&group_name));
    if (group_name.id == 0 && group_name.text.empty())
        return fail(kFailed, "no icon in " + args[0]);
    const std::string group = resource_bytes(module, group_name.get(), RT_GROUP_ICON);
    GroupIconHeader header{};
    if (group.size() < sizeof header) return fail(kFailed, "a cut-off icon group");
    std::memcpy(&header, group.data(), sizeof header);
    if (group.size() < sizeof header + header.count * sizeof(GroupIconEntry))
        return fail(kFailed, "a cut-off icon group");
    for (WORD i = 0; i < header.count; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, group.data() + sizeof header + i * sizeof entry, sizeof entry);
        print_line(
            describe_image(entry, resource_bytes(module, MAKEINTRESOURCEA(entry.id), RT_ICON)));
    }
    return kSucceeded;
}

int manifest(const Args& args) {
    HMODULE module = load_as_data(args[0]);
    if (!module) return fail(kFailed, "cannot read the resources of " + args[0]);
    // The one the loader applies to an exe.
    const std::string text =
        resource_bytes(module, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    if (text.empty()) return fail(kFailed, "no manifest in " + args[0]);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return kSucceeded;
}

}  // namespace robot
