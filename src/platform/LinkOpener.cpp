/*
 * Checks by plain text comparison whether an address may be opened; the scheme must be in lower
 * case.
 */
#include "platform/LinkOpener.h"

namespace mh {

bool isOpenableLink(std::string_view url)
{
    std::string_view rest;
    if (url.rfind("https://", 0) == 0) {
        rest = url.substr(8);
    } else if (url.rfind("http://", 0) == 0) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace mh
