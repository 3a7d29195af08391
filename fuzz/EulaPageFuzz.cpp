// The EULA page as the endpoint serves it: reading never throws; every kept
// section has a two-letter code and its text comes from the page; each
// section is either kept or refused with a reason; the page's own split puts
// the page back together byte for byte.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "Script/Downloader/EulaPage.h"

using namespace Script::Downloader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string page(reinterpret_cast<const char*>(data), size);
    page += '\n'; // the one line feed the downloader adds

    auto pieces = splitEula(page, "eulalang");
    std::string joined;
    for (auto& p : pieces) joined += p;
    if (joined != page) fuzz::fail("the split pieces do not make the page", page, joined);

    EulaPageRead r = readEulaPage(page);
    if (r.sections.size() + r.refused.size() != pieces.size() - 1)
        fuzz::fail("a section is neither kept nor refused", page);
    if (r.versionValid != (r.hasVersionMark && isEulaVersion(r.version))) fuzz::fail("the version check disagrees", page, r.version);
    if (r.version.size() > 8) fuzz::fail("the version is longer than eight bytes", page, r.version);
    for (auto& s : r.sections) {
        if (!isEulaLanguageCode(s.code)) fuzz::fail("a kept section has a bad code", page, s.code);
        if (page.find(s.text) == std::string::npos) fuzz::fail("a section's text is not from the page", page, s.text);
    }
    for (auto& why : r.refused)
        if (why.empty()) fuzz::fail("a refused section gives no reason", page);
    return 0;
}
