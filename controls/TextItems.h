// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The items of a list control from texts written once in the core (the band
// types, the crossover slopes, a field's list texts): UTF-8, value 0 first.

#include <QString>
#include <QStringList>
#include <span>
#include <string_view>

namespace orv {

inline QStringList TextItems(std::span<const std::string_view> texts) {
    QStringList items;
    for (std::string_view text : texts)
        items << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return items;
}

}  // namespace orv
