/*
 * Answers calls meant for Java from a registry of handlers and records each call, whether or not
 * it was handled. A caller first looks up a method info, which succeeds only if a handler is
 * registered, then passes it to one of the call methods; these share one function that checks the
 * call, finds the handler again and runs it. Registry, records and handle counter sit in one
 * unlocked object, so their users must not run concurrently. The Java VM pointer is atomic, kept
 * separately and used only to obtain a JNI environment.
 */
#include "vl/platform/JniHelper.h"

#if VL_HAVE_JNI
#include <jni.h>
#else
// Built without jni.h (no JDK, or a platform without Java): no VM can be
// attached, and every call goes to the handler registry.
using JavaVM = JavaVM_;
using JNIEnv = JNIEnv_;
#endif

#include <atomic>
#include <map>
#include <string_view>
#include <tuple>

#include "vl/base/Log.h"

namespace vl {
namespace {

using Key = std::tuple<bool, std::string, std::string, std::string>;  // static?, class, name, signature

// Handles count from 1, which leaves 0 to mark a recorded call that has no target.
struct Bridge {
    std::map<Key, JniHelper::Handler> handlers;
    std::vector<JniCall> calls;
    int nextHandle = 1;
};

Bridge& bridge() {
    static Bridge b;
    return b;
}

// Set by whoever owns the VM; read from any thread that calls into Java. Kept
// apart from the registry: reset() forgets handlers, not the process's VM.
std::atomic<JavaVM*>& javaVM() {
    static std::atomic<JavaVM*> vm{nullptr};
    return vm;
}

constexpr std::string_view kString = "Ljava/lang/String;";

// Number of String parameters of a signature, or -1 when it has others.
int stringParameterCount(const std::string& signature) {
    if (signature.empty() || signature[0] != '(') return -1;
    const std::size_t close = signature.find(')');
    if (close == std::string::npos) return -1;
    int count = 0;
    // Steps over the parameters one whole String type, 18 characters, at a time. For two Strings
    // the closing bracket is at 37 and pos goes 1, 19, 37, giving 2; "()V" gives 0, and "(I)V"
    // fails the first comparison.
    for (std::size_t pos = 1; pos < close; pos += kString.size(), ++count) {
        if (signature.compare(pos, kString.size(), kString) != 0) return -1;
    }
    return count;
}

bool returnsVoid(const std::string& signature) {
    return signature.size() >= 2 && signature.compare(signature.size() - 2, 2, ")V") == 0;
}

// Fills info only on success; on failure the caller's info is left as it was. All four parts of
// the key must match exactly, so an instance method is not found by a static look-up.
bool lookup(JniMethodInfo& info, bool isStatic, const std::string& className, const std::string& methodName,
            const std::string& signature) {
    if (bridge().handlers.count({isStatic, className, methodName, signature}) == 0) {
        vlLog("JniHelper: %s method %s.%s%s not found", isStatic ? "static" : "instance", className.c_str(),
              methodName.c_str(), signature.c_str());
        return false;
    }
    info = JniMethodInfo{className, methodName, signature, isStatic};
    return true;
}

// Shared by the four call methods; target is null for a static call. A call that fails a check is
// logged, recorded with handled false and answered with a default JniObject, so the caller gets no
// other sign of the failure.
JniObject call(const JniObject* target, const JniMethodInfo& method, const std::vector<std::string>& args,
               bool wantsVoid) {
    JniCall record{method.isStatic,
                   method.className,
                   method.methodName,
                   method.signature,
                   args,
                   target != nullptr ? target->handle : 0,
                   false};
    JniObject result;
    const int expected = stringParameterCount(method.signature);
    // The count of arguments must equal the count of String parameters, and a void method must be
    // called through a void call method, an object method through an object one.
    if (expected < 0 || static_cast<std::size_t>(expected) != args.size() ||
        returnsVoid(method.signature) != wantsVoid) {
        vlLog("JniHelper: call of %s.%s%s with %zu string arguments does not match its signature",
              method.className.c_str(), method.methodName.c_str(), method.signature.c_str(), args.size());
    } else if ((target == nullptr) != method.isStatic) {
        vlLog("JniHelper: %s.%s is %s method", method.className.c_str(), method.methodName.c_str(),
              method.isStatic ? "a static" : "an instance");
    } else if (target != nullptr && !*target) {
        vlLog("JniHelper: %s.%s called on a null object", method.className.c_str(), method.methodName.c_str());
    } else {
        const auto it =
            bridge().handlers.find({method.isStatic, method.className, method.methodName, method.signature});
        // A method info can outlive its handler, for instance across reset(), so an earlier
        // successful look-up does not settle this.
        if (it != bridge().handlers.end()) {
            // Copied out: a handler may register or reset while it runs.
            const JniHelper::Handler handler = it->second;
            record.handled = true;
            // Recorded before the handler runs, so calls the handler makes itself come later in
            // the list.
            bridge().calls.push_back(record);
            result = handler(target != nullptr ? *target : JniObject{}, args);
            // A void call drops whatever the handler returned.
            return wantsVoid ? JniObject{} : result;
        }
        vlLog("JniHelper: %s.%s%s has no handler", method.className.c_str(), method.methodName.c_str(),
              method.signature.c_str());
    }
    bridge().calls.push_back(std::move(record));
    return result;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { javaVM().store(vm); }

JavaVM* JniHelper::getJavaVM() { return javaVM().load(); }

// Returns null quietly when no VM is set, and with a log line when one is set but gives no
// environment. The result belongs to the calling thread and must not be handed to another.
JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = javaVM().load();
    if (vm == nullptr) return nullptr;
#if VL_HAVE_JNI
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    // A native thread the VM does not know yet is attached on its first request.
    if (state == JNI_EDETACHED && vm->AttachCurrentThread(&env, nullptr) == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    vlLog("JniHelper: no JNI environment for this thread (GetEnv: %d)", static_cast<int>(state));
    return nullptr;
#else
    vlLog("JniHelper: this build has no JNI, the Java VM is not used");
    return nullptr;
#endif
}

void JniHelper::registerStaticMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, Handler handler) {
    // Registering the same key again replaces the earlier handler.
    bridge().handlers[{true, className, methodName, signature}] = std::move(handler);
}

void JniHelper::registerMethod(const std::string& className, const std::string& methodName,
                               const std::string& signature, Handler handler) {
    bridge().handlers[{false, className, methodName, signature}] = std::move(handler);
}

JniObject JniHelper::newObject(const std::string& className) { return JniObject{className, bridge().nextHandle++}; }

// Handle numbering restarts at 1 too, so an object made before the reset can share its handle with
// a later one.
void JniHelper::reset() { bridge() = Bridge{}; }

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const std::string& className, const std::string& methodName,
                                    const std::string& signature) {
    return lookup(info, true, className, methodName, signature);
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, const std::string& className, const std::string& methodName,
                              const std::string& signature) {
    return lookup(info, false, className, methodName, signature);
}

void JniHelper::callStaticVoidMethod(const JniMethodInfo& method, const std::vector<std::string>& args) {
    call(nullptr, method, args, true);
}

JniObject JniHelper::callStaticObjectMethod(const JniMethodInfo& method, const std::vector<std::string>& args) {
    return call(nullptr, method, args, false);
}

void JniHelper::callVoidMethod(const JniObject& target, const JniMethodInfo& method,
                               const std::vector<std::string>& args) {
    call(&target, method, args, true);
}

JniObject JniHelper::callObjectMethod(const JniObject& target, const JniMethodInfo& method,
                                      const std::vector<std::string>& args) {
    return call(&target, method, args, false);
}

// This refers to the live list, not a copy: later calls append to it, which can invalidate
// references to its elements, and clearRecordedCalls() or reset() empties it.
const std::vector<JniCall>& JniHelper::getRecordedCalls() { return bridge().calls; }
void JniHelper::clearRecordedCalls() { bridge().calls.clear(); }

}  // namespace vl
