// SPDX-License-Identifier: GPL-3.0-or-later
// PortEnumerator's system list on POSIX systems, through libserialport.
#include "link/serial/PortEnumerator.h"

#include <libserialport.h>

#include <cstdio>
#include <utility>

namespace orv {

// Asks libserialport for the machine's ports and turns each into a ListedPort, replacing what
// ports held before. When the listing fails, ports stays empty and error holds the code in hex, so
// 13 reads err=d.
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
        // The library may return null here, and assigning null to a std::string is undefined.
        if (const char* name = sp_get_port_name(*p)) port.name = name;
        if (const char* description = sp_get_port_description(*p)) port.description = description;
        port.isUsb = sp_get_port_transport(*p) == SP_TRANSPORT_USB;
        ports.push_back(std::move(port));
    }
    // This frees the names too, so they had to be copied first.
    sp_free_port_list(list);
    return true;
}

}  // namespace orv
