#pragma once
// The stored widget list ("widgets.v2") as the widget manager opens it: the records of the first
// kMaxDesktopWidgets elements that decode become windows, and the elements after them stay in the
// list as they were stored, written back after the open widgets at every save. A list made by hand
// with thousands of widgets thus starts as a full desktop in a second and loses nothing. The
// elements before them that do not decode are set apart, as they were stored, to be kept aside.
// (WidgetConfig::decodeList is this decoding without the limit.)
#include "main/core/WidgetConfig.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace kb {

struct StoredWidgetList {
    std::vector<WidgetConfig> opened;  // in list order, at most kMaxDesktopWidgets
    QByteArray rest;                   // the elements after them, compact JSON joined by commas
    QByteArray failed;                 // the elements among them that did not decode, likewise
    int leftOut = 0;                   // records among them that would have opened
    bool complete = true;              // every element decoded

    // Nullopt when the bytes are not JSON or not an array.
    static std::optional<StoredWidgetList> decode(const QByteArray& json, size_t opensAtMost = kMaxDesktopWidgets);
    // The list to store: the records of `configs` that can be written, then the rest.
    QByteArray encode(const std::vector<WidgetConfig>& configs) const;
};

}  // namespace kb
