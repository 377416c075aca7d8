// The stored saved-desktop list ("savedThemes.v1") on arbitrary bytes. Every desktop read must
// write back as a list that reads completely, to the same text.
#include "main/themes/SavedTheme.h"

#include <cstdint>
#include <cstdlib>

using namespace kb;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SavedThemeList read = decodeSavedThemes(bytes);
    const QByteArray written = encodeSavedThemes(read.themes);
    const SavedThemeList again = decodeSavedThemes(written);
    if (!again.complete || again.themes.size() != read.themes.size()) std::abort();
    if (encodeSavedThemes(again.themes) != written) std::abort();
    for (const SavedTheme& t : read.themes) (void)t.dominantSkin();
    return 0;
}
