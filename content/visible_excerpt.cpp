#include "content/visible_excerpt.h"

namespace ks {

std::string VisibleExcerpt(std::string_view text, std::size_t maxBytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string visible;
    for (const char c : text.substr(0, maxBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            visible.push_back(c);
        } else {
            visible.append("\\x");
            visible.push_back(kHex[byte >> 4]);
            visible.push_back(kHex[byte & 0xF]);
        }
    }
    if (text.size() > maxBytes)
        visible.append("...");
    return visible;
}

} // namespace ks
