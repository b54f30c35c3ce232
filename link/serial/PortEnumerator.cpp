// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serial/PortEnumerator.h"

#include <algorithm>
#include <utility>

namespace orv {

PortEnumerator::PortEnumerator() : list_(&PortEnumerator::ListSystemPorts) {}

PortEnumerator::PortEnumerator(ListFunction list) : list_(std::move(list)) {}

bool PortEnumerator::EnumerateSerialPorts(std::vector<SerialPortRecord>& list,
                                          const std::vector<std::string>& extraPorts,
                                          LinkNotices* notices) const {
    list.clear();
    auto add = [&list](const std::string& name, const std::string& description, bool isUsb) {
        if (name.empty()) return;
        bool known = std::any_of(list.begin(), list.end(),
                                 [&name](const SerialPortRecord& r) { return r.portName == name; });
        if (known) return;
        // On Linux a port is opened by its device path, so path and name agree.
        list.push_back({name, name, description.empty() ? name : description, isUsb});
    };
    for (const std::string& path : extraPorts) add(path, path, false);

    std::vector<ListedPort> ports;
    std::string error;
    if (!list_ || !list_(ports, error)) {
        if (notices != nullptr)
            notices->ShowMessage(MessageFor(LinkError::PortListFailed, {}, 0, error));
        return false;
    }
    for (const ListedPort& port : ports) add(port.name, port.description, port.isUsb);
    return true;
}

}  // namespace orv
