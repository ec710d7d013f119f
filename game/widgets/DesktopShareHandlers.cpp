/*
 * Answers the Java activity's share calls on the desktop by writing files. install registers the
 * handlers under the activity's class, method names and signatures; each saves its argument
 * through saveImage or saveText, which both end in writeNext. An empty path means failure all the
 * way up, and the handler turns it into SAVED or FAILED for ShareChannel.
 */
#include "widgets/DesktopShareHandlers.h"

#include <fcntl.h>
#include <unistd.h>
#include <vl/base/Log.h>
#include <vl/platform/FileReader.h>
#include <vl/platform/FileUtils.h>
#include <vl/platform/JniHelper.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "widgets/ShareChannel.h"
#include "widgets/SocialUtils.h"

namespace {

// JNI notation for one String argument and no result; it has to match the signature the caller
// asks for.
constexpr const char* kStringArgVoid = "(Ljava/lang/String;)V";

}  // namespace

std::string DesktopShareHandlers::sharesFolder() { return vl::FileUtils::getInstance()->getWritablePath() + "shares/"; }

std::string DesktopShareHandlers::writeNext(const std::string& kind, const std::string& extension,
                                            const std::string& data) {
    const std::string folder = sharesFolder();
    std::error_code ec;
    // The error is not checked here: without the folder the open below fails and logs the reason.
    std::filesystem::create_directories(folder, ec);
    // O_EXCL claims a free name in one step and, with O_CREAT, never follows a
    // link: a name that holds anything at all is taken, so the next is tried.
    constexpr int kMostShares = 100000;
    // Counts from 1 on every call, so the lowest free number is used and the number of a deleted
    // share is given out again.
    for (int n = 1; n <= kMostShares; ++n) {
        char name[96];
        // Gives "timeline-001.png"; three digits are only the minimum, so number 1000 simply gets
        // longer.
        std::snprintf(name, sizeof name, "%s-%03d%s", kind.c_str(), n, extension.c_str());
        std::string target = folder + name;
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        // Other errors, such as a missing folder or no permission, would hit every number alike,
        // so the search stops.
        if (fd < 0) {
            vlLog("share failed: cannot create '%s': %s", target.c_str(), std::strerror(errno));
            return {};
        }
        const char* bytes = data.data();
        std::size_t left = data.size();
        std::string reason;
        // write may take only part of the data, so the loop moves on by what was written. An
        // interrupted call is repeated; empty data skips the loop and leaves an empty file.
        while (left > 0 && reason.empty()) {
            const ssize_t wrote = ::write(fd, bytes, left);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) {
                reason = wrote < 0 ? std::strerror(errno) : "nothing written";
            } else {
                bytes += wrote;
                left -= static_cast<std::size_t>(wrote);
            }
        }
        // close can report a write error that came late. An earlier reason is kept, as it is the
        // first cause.
        if (::close(fd) != 0 && reason.empty()) reason = std::strerror(errno);
        // The partial file is removed, so a failed share leaves nothing behind and its number is
        // free again.
        if (!reason.empty()) {
            vlLog("share failed: cannot write '%s': %s", target.c_str(), reason.c_str());
            ::unlink(target.c_str());
            return {};
        }
        vlLog("share saved: %s", target.c_str());
        return target;
    }
    vlLog("share failed: every name for a %s share in '%s' is taken", kind.c_str(), folder.c_str());
    return {};
}

std::string DesktopShareHandlers::saveImage(const std::string& kind, const std::string& path) {
    std::string error;
    // An empty path is not read at all; error then stays empty and the log line ends after the
    // path.
    const auto image = path.empty() ? std::nullopt : vl::FileReader::readWhole(path, error);
    if (!image) {
        vlLog("share failed: no image at '%s'%s%s", path.c_str(), error.empty() ? "" : ": ", error.c_str());
        return {};
    }
    return writeNext(kind, ".png", std::string(image->begin(), image->end()));
}

std::string DesktopShareHandlers::saveText(const std::string& kind, const std::string& text) {
    return writeNext(kind, ".txt", text);
}

void DesktopShareHandlers::install() {
    using vl::JniHelper;
    using vl::JniObject;
    const std::string activity = SocialUtils::ACTIVITY_CLASS;
    JniHelper::registerStaticMethod(
        activity, "sendMsgToWxTimeLine", kStringArgVoid, [](const JniObject&, const std::vector<std::string>& args) {
            // at() throws if the argument is missing, where [] would read past the end.
            const bool saved = !saveImage("timeline", args.at(0)).empty();
            ShareChannel::reportOutcome(ShareChannel::WX_TIMELINE, saved ? ShareOutcome::SAVED : ShareOutcome::FAILED);
            return JniObject{};
        });
    JniHelper::registerStaticMethod(
        activity, "sendMsgToWxSession", kStringArgVoid, [](const JniObject&, const std::vector<std::string>& args) {
            const bool saved = !saveImage("session", args.at(0)).empty();
            ShareChannel::reportOutcome(ShareChannel::WX_SESSION, saved ? ShareOutcome::SAVED : ShareOutcome::FAILED);
            return JniObject{};
        });
    // One activity object for the process, as the Java side has.
    const JniObject self = JniHelper::newObject(activity);
    JniHelper::registerStaticMethod(
        activity, "cppCall_logsth", "()Ljava/lang/Object;",
        // NOLINTNEXTLINE(performance-no-automatic-move): every call hands out a copy of the one object
        [self](const JniObject&, const std::vector<std::string>&) { return self; });
    // Registered as an instance method, unlike the two image shares, so it is called on an object
    // such as the one handed out above.
    JniHelper::registerMethod(
        activity, "sendMsgToWeibo", kStringArgVoid, [](const JniObject&, const std::vector<std::string>& args) {
            const bool saved = !saveText("weibo", args.at(0)).empty();
            ShareChannel::reportOutcome(ShareChannel::WEIBO, saved ? ShareOutcome::SAVED : ShareOutcome::FAILED);
            return JniObject{};
        });
}
