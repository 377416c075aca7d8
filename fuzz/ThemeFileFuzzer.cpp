// The theme-file reader on arbitrary bytes. Whatever it accepts must write back to a file that it
// reads again to the same desktop, and every widget has a positive size.
#include "main/themes/ThemeFileFormat.h"

#include <cstdint>
#include <cstdlib>

using namespace kb;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto contents = ThemeFiles::decode(bytes);
    if (!contents) return 0;
    const QByteArray written = ThemeFiles::encode(contents->theme, contents->accents);
    const auto again = ThemeFiles::decode(written);
    if (!again) std::abort();
    if (ThemeFiles::encode(again->theme, again->accents) != written) std::abort();
    if (again->theme.widgets.size() != contents->theme.widgets.size()) std::abort();
    for (const SavedWidget& w : contents->theme.widgets) {
        const QSizeF s = w.config.size();
        if (!(s.width() > 0) || !(s.height() > 0)) std::abort();
    }
    return 0;
}
