// SPDX-License-Identifier: GPL-3.0-or-later
// PortEnumerator's system list on Windows: the ports the system's drivers publish in
// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, with the friendly names that SetupAPI
// gives the ports' devices ("USB-SERIAL CH340 (COM3)") where it has them.
#include "link/serial/PortEnumerator.h"

// windows.h first: setupapi.h and devguid.h build on it.
#include <windows.h>

#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace orv {

namespace {

// Builds the sorted list of serial ports from two sources. The registry's device map decides which
// ports are listed; SetupAPI's device records only add a description and a USB mark, joined by the
// exact port name in UTF-8. If SetupAPI gives nothing the ports are still listed, without
// descriptions, whereas a device map that exists but cannot be opened fails the whole call.
std::string Utf8(const wchar_t* text, std::size_t size) {
    if (size == 0) return {};
    // The first call only measures, the second fills the string. The length is passed explicitly,
    // so no terminator is counted or stored.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), out.data(), n, nullptr,
                        nullptr);
    return out;
}

std::string Utf8(const std::wstring& text) {
    return Utf8(text.data(), text.size());
}

// Port name -> (friendly name, on USB) from the Ports device class.
std::map<std::string, std::pair<std::string, bool>> FriendlyNames() {
    std::map<std::string, std::pair<std::string, bool>> names;
    // Only devices present now are asked for. The class covers printer ports too; their names do
    // no harm in the map, since it is only searched for names from the device map.
    HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) return names;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &device); ++i) {
        HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE) continue;
        wchar_t port[64] = {};
        // One character is held back: 128 bytes less 2 leaves 126, so the zeroed array stays
        // terminated even if the stored string is not.
        DWORD size = sizeof port - sizeof(wchar_t);
        DWORD type = 0;
        const bool named = RegQueryValueExW(key, L"PortName", nullptr, &type,
                                            reinterpret_cast<BYTE*>(port), &size) == ERROR_SUCCESS &&
                           type == REG_SZ;
        RegCloseKey(key);
        if (!named) continue;
        wchar_t friendly[256] = {};
        std::string description;
        if (SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_FRIENDLYNAME, nullptr,
                                              reinterpret_cast<BYTE*>(friendly),
                                              sizeof friendly - sizeof(wchar_t), nullptr))
            description = Utf8(std::wstring(friendly));
        wchar_t enumerator[64] = {};
        bool usb = false;
        // Another enumerator name leaves this false; ListSystemPorts can still mark the port by
        // its device name.
        if (SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_ENUMERATOR_NAME, nullptr,
                                              reinterpret_cast<BYTE*>(enumerator),
                                              sizeof enumerator - sizeof(wchar_t), nullptr))
            usb = std::wstring(enumerator) == L"USB";
        names[Utf8(std::wstring(port))] = {description, usb};
    }
    SetupDiDestroyDeviceInfoList(set);
    return names;
}

}  // namespace

// Returns true with an empty list when there are no ports. `error` is written only on failure, and
// `ports` is then empty.
bool PortEnumerator::ListSystemPorts(std::vector<ListedPort>& ports, std::string& error) {
    ports.clear();
    HKEY key = nullptr;
    const LONG opened =
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key);
    // A machine without any serial port has no such key: an empty list.
    if (opened == ERROR_FILE_NOT_FOUND) return true;
    if (opened != ERROR_SUCCESS) {
        char text[96];
        std::snprintf(text, sizeof text, "RegOpenKeyEx SERIALCOMM failed. (err=%lx)",
                      static_cast<unsigned long>(opened));
        error = text;
        return false;
    }
    const auto friendly = FriendlyNames();
    for (DWORD i = 0;; ++i) {
        wchar_t valueName[256];
        // Both sizes are set anew each round because the call overwrites them: this one counts
        // characters, dataSize counts bytes.
        DWORD nameSize = 256;
        wchar_t data[64] = {};
        DWORD dataSize = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        const LONG r = RegEnumValueW(key, i, valueName, &nameSize, nullptr, &type,
                                     reinterpret_cast<BYTE*>(data), &dataSize);
        if (r == ERROR_NO_MORE_ITEMS) break;
        // A value that is too long or not a string is passed over, so the ones after it still get
        // listed.
        if (r != ERROR_SUCCESS || type != REG_SZ) continue;
        ListedPort port;
        port.name = Utf8(std::wstring(data));
        // \Device\VCP0 or \Device\USBSER000: a USB adapter without SetupAPI's word.
        const std::wstring device(valueName, nameSize);
        port.isUsb = device.find(L"USB") != std::wstring::npos ||
                     device.find(L"VCP") != std::wstring::npos;
        if (auto it = friendly.find(port.name); it != friendly.end()) {
            port.description = it->second.first;
            port.isUsb = port.isUsb || it->second.second;
        }
        ports.push_back(std::move(port));
    }
    RegCloseKey(key);
    // COM2 before COM10.
    std::stable_sort(ports.begin(), ports.end(), [](const ListedPort& a, const ListedPort& b) {
        // Shorter names first, then by text: COM2 has 4 characters and COM10 has 5, while plain
        // text order would put COM10 first.
        return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
    });
    return true;
}

}  // namespace orv
