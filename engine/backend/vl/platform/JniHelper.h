#pragma once

#include <functional>
#include <string>
#include <vector>

struct JavaVM_;
struct JNIEnv_;

namespace vl {

// A Java object as the bridge hands it out (the desktop's stand-in for a
// jobject). handle 0 is null.
struct JniObject {
    std::string className;
    int handle = 0;

    explicit operator bool() const { return handle != 0; }
};

// A method found by getStaticMethodInfo / getMethodInfo.
struct JniMethodInfo {
    std::string className;  // "org/example/AppActivity"
    std::string methodName;
    std::string signature;  // JNI form, "(Ljava/lang/String;)V"
    bool isStatic = true;
};

// One call through the bridge, as recorded.
struct JniCall {
    bool isStatic = true;
    std::string className;
    std::string methodName;
    std::string signature;
    std::vector<std::string> args;
    int targetHandle = 0;  // the object of an instance call
    bool handled = false;  // a handler ran
};

// Calls into the Java side by class, method name and signature; arguments are
// strings (UTF-8, passed unchanged), parameters in the signature must all be
// java.lang.String.
//
// On the desktop there is no JVM: a registry of handlers stands in for the
// Java classes, and every call is recorded for tests to read. A method is
// found only when a handler is registered under its exact class, name and
// signature. Main thread only.
//
// With a real Java VM attached (Android hands one over when the library is
// loaded; tests start one through the invocation API), callers reach Java
// through getEnv() and the JNI functions themselves.
class JniHelper {
public:
    // --- a real Java VM -----------------------------------------------------------
    // The VM the process runs, not owned (null: none, the desktop registry only).
    static void setJavaVM(JavaVM_* vm);
    [[nodiscard]] static JavaVM_* getJavaVM();
    // This thread's JNI environment, attaching the thread when it isn't yet;
    // null without a VM or when attaching fails (one log line).
    [[nodiscard]] static JNIEnv_* getEnv();

    using Handler = std::function<JniObject(const JniObject& target, const std::vector<std::string>& args)>;

    // --- the desktop registry -----------------------------------------------------
    static void registerStaticMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, Handler handler);
    static void registerMethod(const std::string& className, const std::string& methodName,
                               const std::string& signature, Handler handler);
    // A new object of the class, for handlers that return one.
    [[nodiscard]] static JniObject newObject(const std::string& className);
    // Forgets handlers, objects and the record.
    static void reset();

    // --- lookups: false, with one log line, when the method does not exist -----------
    [[nodiscard]] static bool getStaticMethodInfo(JniMethodInfo& info, const std::string& className,
                                                  const std::string& methodName, const std::string& signature);
    [[nodiscard]] static bool getMethodInfo(JniMethodInfo& info, const std::string& className,
                                            const std::string& methodName, const std::string& signature);

    // --- calls ------------------------------------------------------------------------
    // A call whose arguments do not match the signature is logged and not made.
    static void callStaticVoidMethod(const JniMethodInfo& method, const std::vector<std::string>& args = {});
    [[nodiscard]] static JniObject callStaticObjectMethod(const JniMethodInfo& method,
                                                          const std::vector<std::string>& args = {});
    static void callVoidMethod(const JniObject& target, const JniMethodInfo& method,
                               const std::vector<std::string>& args = {});
    [[nodiscard]] static JniObject callObjectMethod(const JniObject& target, const JniMethodInfo& method,
                                                    const std::vector<std::string>& args = {});

    [[nodiscard]] static const std::vector<JniCall>& getRecordedCalls();
    static void clearRecordedCalls();
};

}  // namespace vl
