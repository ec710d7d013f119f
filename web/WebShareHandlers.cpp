/*
 * Passes the game's share calls on to the page's script. install() binds three method names on the
 * activity class to lambdas: two load a picture file through sharePicture, the third goes through
 * shareText, and both paths end in the same JavaScript call. A picture that can't be loaded never
 * reaches the page, so its lambda reports FAILED itself.
 */
#include "WebShareHandlers.h"

#include <emscripten.h>

#include <vector>

#include "vl/base/Log.h"
#include "vl/platform/FileReader.h"
#include "vl/platform/JniHelper.h"
#include "widgets/ShareChannel.h"
#include "widgets/ShareOutcome.h"
#include "widgets/SocialUtils.h"

namespace {

constexpr const char* kStringArgVoid = "(Ljava/lang/String;)V";

// clang-format off
EM_JS(void, vl_page_share, (int channel, const unsigned char* bytes, int size, const char* text), {
    const picture = size > 0 ? HEAPU8.slice(bytes, bytes + size) : null;
    window.vorlaneApp.share(channel, picture, UTF8ToString(text));
});
// clang-format on

}  // namespace

bool WebShareHandlers::sharePicture(int channel, const std::string& path) {
    std::string error;
    // An empty path skips the read and leaves error empty, so the log line then ends after the
    // quoted path.
    const auto image = path.empty() ? std::nullopt : vl::FileReader::readWhole(path, error);
    if (!image || image->empty()) {
        vlLog("share failed: no image at '%s'%s%s", path.c_str(), error.empty() ? "" : ": ", error.c_str());
        return false;
    }
    // The script's slice copies the bytes during this call, so the page can keep the picture after
    // image is destroyed here.
    vl_page_share(channel, reinterpret_cast<const unsigned char*>(image->data()), static_cast<int>(image->size()),
                  "Vorlane");
    return true;
}

void WebShareHandlers::shareText(int channel, const std::string& text) {
    // Size 0 makes the script pass a null picture, so the null pointer is never read.
    vl_page_share(channel, nullptr, 0, text.c_str());
}

void WebShareHandlers::install() {
    using vl::JniHelper;
    using vl::JniObject;
    const std::string activity = SocialUtils::ACTIVITY_CLASS;
    for (const auto& entry : {std::pair{"sendMsgToWxTimeLine", ShareChannel::WX_TIMELINE},
                              std::pair{"sendMsgToWxSession", ShareChannel::WX_SESSION}}) {
        // Captured by value, because the handler runs after this loop's entry is gone.
        const int channel = entry.second;
        const char* method = entry.first;
        JniHelper::registerStaticMethod(activity, method, kStringArgVoid,
                                        [channel](const JniObject&, const std::vector<std::string>& args) {
                                            if (!sharePicture(channel, args.at(0))) {
                                                ShareChannel::reportOutcome(channel, ShareOutcome::FAILED);
                                            }
                                            return JniObject{};
                                        });
    }
    JniHelper::registerMethod(activity, "sendMsgToWeibo", kStringArgVoid,
                              [](const JniObject&, const std::vector<std::string>& args) {
                                  shareText(ShareChannel::WEIBO, args.at(0));
                                  return JniObject{};
                              });
}
