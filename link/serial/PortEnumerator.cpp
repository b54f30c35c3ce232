// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serial/PortEnumerator.h"

#include <libserialport.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace orv {

PortEnumerator::PortEnumerator() : list_(&PortEnumerator::ListSystemPorts) {}

PortEnumerator::PortEnumerator(ListFunction list) : list_(std::move(list)) {}

bool PortEnumerator::ListSystemPorts(std::vector<ListedPort>& ports, std::string& error) {
    ports.clear();
    sp_port** list = nullptr;
    if (sp_list_ports(&list) != SP_OK) {
        char text[96];
        std::snprintf(text, sizeof text, "sp_list_ports failed. (err=%lx)",
                      static_cast<unsigned long>(sp_last_error_code()));
        error = text;
        return false;
    }
    for (sp_port** p = list; *p != nullptr; ++p) {
        ListedPort port;
        if (const char* name = sp_get_port_name(*p)) port.name = name;
        if (const char* description = sp_get_port_description(*p)) port.description = description;
        port.isUsb = sp_get_port_transport(*p) == SP_TRANSPORT_USB;
        ports.push_back(std::move(port));
    }
    sp_free_port_list(list);
    return true;
}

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
