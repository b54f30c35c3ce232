// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/usb/Win32HidDevice.h"

// windows.h first: the SetupAPI and HID headers build on it.
#include <windows.h>

#include <setupapi.h>
// MinGW's hidsdi.h declares the functions without C linkage.
extern "C" {
#include <hidsdi.h>
}

#include <algorithm>
#include <array>
#include <memory>

namespace orv {
namespace {

// Finds the bridges among the present HID interfaces and moves 32-byte reports to and from the one
// that is open. Enumerate yields sorted UTF-8 paths, Open turns such a path into an overlapped
// handle, and ReadReport and WriteReport run on it through Transfer. The methods share handle_,
// where null means closed; they take mutex_ around their use of it, except ReadReport, which just
// loads the handle. Without an Open before them, the calls that need the device return their
// failure value.
constexpr DWORD kWriteTimeoutMs = 1000;
// A report as the system hands it: the report id (0: the bridge has none), then the 32 bytes.
using WireReport = std::array<std::uint8_t, kHidReportSize + 1>;

std::wstring Wide(const std::string& utf8) {
    // MultiByteToWideChar treats a source length of 0 as an error, so empty text is answered
    // before the call.
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                      nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Utf8(const wchar_t* text) {
    // The length -1 makes the count include the terminating null: "abc" gives n = 4 and a string
    // of 3. A failure gives 0 and empty text gives 1, so both return an empty string.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<std::size_t>(n - 1), '\0');
    // Writes n bytes, one more than out.size(); the last is the null that lands on the string's
    // own terminator.
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

bool IsBridge(const wchar_t* path) {
    // No access asked: the attributes can be read while another program has
    // the device open.
    HANDLE h = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    HIDD_ATTRIBUTES attributes{};
    // The HID API expects the caller to fill in Size before the call.
    attributes.Size = sizeof attributes;
    const bool bridge = HidD_GetAttributes(h, &attributes) && attributes.VendorID == kBridgeVendorId &&
                        attributes.ProductID == kBridgeProductId;
    CloseHandle(h);
    return bridge;
}

// Runs one overlapped transfer to its end, waiting at most `timeoutMs`
// (cancelled then). The bytes moved, 0 on a time-out, -1 on an error.
int Transfer(HANDLE h, bool write, void* data, DWORD size, DWORD timeoutMs) {
    OVERLAPPED ov{};
    // One manual-reset event per transfer, so a read and a write running at once on the same
    // handle cannot wake each other's wait.
    ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (ov.hEvent == nullptr) return -1;
    DWORD moved = 0;
    BOOL done = write ? WriteFile(h, data, size, &moved, &ov) : ReadFile(h, data, size, &moved, &ov);
    int result = -1;
    if (done) {
        result = static_cast<int>(moved);
    } else if (GetLastError() == ERROR_IO_PENDING) {
        if (WaitForSingleObject(ov.hEvent, timeoutMs) != WAIT_OBJECT_0) {
            CancelIoEx(h, &ov);
            // The system may use ov and the caller's buffer until the request has ended, and
            // CancelIoEx only asks for that end. The TRUE therefore blocks until it is over;
            // returning earlier would leave writes going to a dead stack frame. A transfer that
            // finished just before the cancel still reports its bytes.
            result = GetOverlappedResult(h, &ov, &moved, TRUE) ? static_cast<int>(moved) : 0;
        } else {
            result = GetOverlappedResult(h, &ov, &moved, FALSE) ? static_cast<int>(moved) : -1;
        }
    }
    CloseHandle(ov.hEvent);
    return result;
}

}  // namespace

Win32HidDevice::~Win32HidDevice() {
    Close();
}

std::vector<std::string> Win32HidDevice::Enumerate() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> paths;
    GUID hidClass{};
    HidD_GetHidGuid(&hidClass);
    HDEVINFO set =
        SetupDiGetClassDevsW(&hidClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return paths;
    SP_DEVICE_INTERFACE_DATA item{};
    item.cbSize = sizeof item;
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &hidClass, i, &item); ++i) {
        DWORD size = 0;
        // This call is expected to fail: it is made only to learn the size of the variable-length
        // detail.
        SetupDiGetDeviceInterfaceDetailW(set, &item, nullptr, 0, &size, nullptr);
        if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
        auto buffer = std::make_unique<std::uint8_t[]>(size);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.get());
        // cbSize is the size of the fixed structure, not of the buffer; the second call is refused
        // otherwise.
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (!SetupDiGetDeviceInterfaceDetailW(set, &item, detail, size, nullptr, nullptr)) continue;
        if (IsBridge(detail->DevicePath)) paths.push_back(Utf8(detail->DevicePath));
    }
    SetupDiDestroyDeviceInfoList(set);
    // unique drops only neighbouring repeats, so the sort has to come first.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

bool Win32HidDevice::Open(const std::string& path) {
    std::lock_guard lock(mutex_);
    // The old handle goes before the new path is tried, so a failed Open leaves the device closed.
    if (void* open = handle_.exchange(nullptr)) CloseHandle(open);
    HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null. Returning before the store
    // keeps null as the one mark for closed.
    if (h == INVALID_HANDLE_VALUE) return false;
    handle_ = h;
    return true;
}

bool Win32HidDevice::IsOpen() const {
    std::lock_guard lock(mutex_);
    return handle_.load() != nullptr;
}

std::optional<HidIdentity> Win32HidDevice::Identity() {
    std::lock_guard lock(mutex_);
    HANDLE h = handle_.load();
    if (h == nullptr) return std::nullopt;
    HIDD_ATTRIBUTES attributes{};
    attributes.Size = sizeof attributes;
    if (!HidD_GetAttributes(h, &attributes)) return std::nullopt;
    return HidIdentity{attributes.VendorID, attributes.ProductID, attributes.VersionNumber};
}

int Win32HidDevice::ReadReport(std::span<std::uint8_t, kHidReportSize> report,
                               std::chrono::milliseconds timeout) {
    // Without the mutex, as on Linux: a reader holding it would stall every
    // write for the length of its wait.
    HANDLE h = handle_.load();
    if (h == nullptr) return -1;
    WireReport wire{};
    // A negative timeout becomes 0; cast directly, -1 would turn into 0xFFFFFFFF, which is
    // INFINITE.
    const auto wait = static_cast<DWORD>(std::max<std::int64_t>(0, timeout.count()));
    const int got = Transfer(h, false, wire.data(), static_cast<DWORD>(wire.size()), wait);
    if (got < 0) return -1;
    // One byte is the report id alone, so it counts as nothing received, like a time-out.
    if (got <= 1) return 0;
    // The report id is dropped: 33 bytes moved give 32 in `report` and a result of 32. After a
    // shorter read the rest of `report` keeps its old content.
    std::copy(wire.begin() + 1, wire.begin() + got, report.begin());
    return got - 1;
}

bool Win32HidDevice::WriteReport(std::span<const std::uint8_t, kHidReportSize> report) {
    std::lock_guard lock(mutex_);
    HANDLE h = handle_.load();
    if (h == nullptr) return false;
    WireReport wire{};
    std::copy(report.begin(), report.end(), wire.begin() + 1);
    // Only all 33 bytes count as success; a time-out (0), an error (-1) or a partial write gives
    // false.
    return Transfer(h, true, wire.data(), static_cast<DWORD>(wire.size()), kWriteTimeoutMs) ==
           static_cast<int>(wire.size());
}

bool Win32HidDevice::SendUartConfiguration(std::span<const std::uint8_t, kHidReportSize> config) {
    std::lock_guard lock(mutex_);
    HANDLE h = handle_.load();
    if (h == nullptr) return false;
    WireReport wire{};
    std::copy(config.begin(), config.end(), wire.begin() + 1);
    return HidD_SetOutputReport(h, wire.data(), static_cast<ULONG>(wire.size())) != 0;
}

void Win32HidDevice::Close() {
    std::lock_guard lock(mutex_);
    // exchange takes the handle out as it reads it, so a second Close finds null and does nothing.
    if (void* open = handle_.exchange(nullptr)) CloseHandle(open);
}

}  // namespace orv
