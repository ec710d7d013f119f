/*
 * Registers handlers that answer the activity's share calls by writing files. A handler passes its
 * first argument to saveImage or saveText, which asks nextFile for a free name, writes there and
 * logs the result. Failures end in a log line and an empty string, which the handlers ignore.
 */
#include "widgets/DesktopShareHandlers.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <vl/base/Log.h>
#include <vl/platform/FileUtils.h>
#include <vl/platform/JniHelper.h>

#include "widgets/SocialUtils.h"

namespace {

constexpr const char* kStringArgVoid = "(Ljava/lang/String;)V";

}  // namespace

std::string DesktopShareHandlers::sharesFolder() { return vl::FileUtils::getInstance()->getWritablePath() + "shares/"; }

// Counts up from 1 to the first free name: with 001 and 002 present it returns 003, and a deleted
// 001 is used again. It only picks the name, so the caller must create the file before asking
// again.
std::string DesktopShareHandlers::nextFile(const std::string& kind, const std::string& extension) {
    const std::string folder = sharesFolder();
    std::error_code ec;
    // The error code keeps this from throwing; an existing folder is no error, and a failure shows
    // up later when the file is written.
    std::filesystem::create_directories(folder, ec);
    for (int n = 1;; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "%s-%03d%s", kind.c_str(), n, extension.c_str());
        const std::string candidate = folder + name;
        // An error here counts as "not there", so the loop still ends.
        if (!std::filesystem::exists(candidate, ec)) return candidate;
    }
}

std::string DesktopShareHandlers::saveImage(const std::string& kind, const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        vlLog("share failed: no image at '%s'", path.c_str());
        return {};
    }
    const std::string target = nextFile(kind, ".png");
    // Without a copy option, copy_file refuses to replace an existing target.
    if (!std::filesystem::copy_file(path, target, ec)) {
        vlLog("share failed: cannot copy '%s' to '%s': %s", path.c_str(), target.c_str(), ec.message().c_str());
        return {};
    }
    vlLog("share saved: %s", target.c_str());
    return target;
}

std::string DesktopShareHandlers::saveText(const std::string& kind, const std::string& text) {
    const std::string target = nextFile(kind, ".txt");
    std::ofstream out(target, std::ios::binary);
    out << text;
    // Closing flushes the buffer, so the test below also catches a write that fails only now, as
    // well as a failed open.
    out.close();
    if (!out) {
        vlLog("share failed: cannot write '%s'", target.c_str());
        return {};
    }
    vlLog("share saved: %s", target.c_str());
    return target;
}

void DesktopShareHandlers::install() {
    using vl::JniHelper;
    using vl::JniObject;
    const std::string activity = SocialUtils::ACTIVITY_CLASS;
    JniHelper::registerStaticMethod(activity, "sendMsgToWxTimeLine", kStringArgVoid,
                                    [](const JniObject&, const std::vector<std::string>& args) {
                                        saveImage("timeline", args.at(0));
                                        return JniObject{};
                                    });
    JniHelper::registerStaticMethod(activity, "sendMsgToWxSession", kStringArgVoid,
                                    [](const JniObject&, const std::vector<std::string>& args) {
                                        saveImage("session", args.at(0));
                                        return JniObject{};
                                    });
    // One activity object for the process, as the Java side has.
    const JniObject self = JniHelper::newObject(activity);
    // Captured by value, because the local object ends with install while the handler stays
    // registered.
    JniHelper::registerStaticMethod(activity, "cppCall_logsth", "()Ljava/lang/Object;",
                                    [self](const JniObject&, const std::vector<std::string>&) { return self; });
    JniHelper::registerMethod(activity, "sendMsgToWeibo", kStringArgVoid,
                              [](const JniObject&, const std::vector<std::string>& args) {
                                  saveText("weibo", args.at(0));
                                  return JniObject{};
                              });
}
