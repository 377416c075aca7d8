// The stored widget list ("widgets.v2") on arbitrary bytes. Every record read must write back and
// read again as an equal record; sizes stay finite and never negative. Split at a desktop's worth of
// widgets, the list written back splits the same way, and the elements set apart as unreadable
// read back as the same.
#include "main/core/StoredWidgetList.h"
#include "main/core/WidgetConfig.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace kb;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto list = WidgetConfig::decodeList(bytes);
    if (!list) return 0;
    const QByteArray written = WidgetConfig::encodeList(*list);
    const auto again = WidgetConfig::decodeList(written);
    if (!again || again->size() != list->size()) std::abort();
    for (size_t i = 0; i < list->size(); ++i) {
        if (!((*again)[i] == (*list)[i])) std::abort();
        const QSizeF s = (*list)[i].size();
        if (!std::isfinite(s.width()) || !std::isfinite(s.height()) || s.width() < 0 || s.height() < 0) std::abort();
    }
    for (const size_t opens : {size_t(0), size_t(1), size_t(kMaxDesktopWidgets)}) {
        const auto split = StoredWidgetList::decode(bytes, opens);
        if (!split || split->opened.size() > opens) std::abort();
        const auto rejoined = StoredWidgetList::decode(split->encode(split->opened), opens);
        if (!rejoined || rejoined->opened.size() != split->opened.size() || rejoined->leftOut != split->leftOut ||
            rejoined->rest != split->rest)
            std::abort();
        // What is kept aside reads back as the same records that do not decode.
        const auto unread = StoredWidgetList::decode('[' + split->failed + ']', opens);
        if (!unread || !unread->opened.empty() || unread->failed != split->failed)
            std::abort();
    }
    return 0;
}
