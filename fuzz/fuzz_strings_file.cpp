// Strings files: any bytes decode to text and parse into a dictionary that answers every
// key it was given, with an English reserve behind it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "src/localization/LocalizationDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = LocalizationDictionary::decodeStringsAsset(bytes);
    LocalizationDictionary dic;
    dic.parseAndFillDic(text);
    dic.setReserveDictionary(bytes);
    // Every key of the file, and a few that are not in it, can be asked for.
    std::size_t asked = 0;
    for (std::size_t start = 0; start < text.size() && asked < 64;) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        if (auto eq = line.find('='); eq != std::string_view::npos) {
            (void)dic.getTxt(line.substr(0, eq));
            ++asked;
        }
        start = end + 1;
    }
    for (const char* key : {"", "=", "IDS_TR_PLAY", "\xff"}) (void)dic.getTxt(key);
    if (dic.size() > text.size()) std::abort();
    return 0;
}
