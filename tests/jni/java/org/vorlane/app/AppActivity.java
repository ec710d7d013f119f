package org.vorlane.app;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

// Stand-in of the app's activity for the bridge tests: records what its share
// methods receive, and can be told to fail the way a real activity might.
public class AppActivity {
    private static final AppActivity instance = new AppActivity();
    private static final List<String> calls = new ArrayList<>();
    // Set by the tests.
    public static boolean throwOnShare = false;
    public static boolean noActivity = false;

    public static void sendMsgToWxTimeLine(String path) { record("sendMsgToWxTimeLine", path); }

    public static void sendMsgToWxSession(String path) { record("sendMsgToWxSession", path); }

    public static Object cppCall_logsth() { return noActivity ? null : instance; }

    public void sendMsgToWeibo(String text) {
        record(this == instance ? "sendMsgToWeibo" : "sendMsgToWeibo(another object)", text);
    }

    private static void record(String method, String arg) {
        if (throwOnShare) throw new IllegalStateException("share refused by " + method);
        calls.add(method + "|" + arg);
    }

    // The calls so far, one "method|argument" per line, as UTF-8 bytes (so
    // the test compares bytes, not the VM's modified UTF-8); clears them.
    public static byte[] takeCalls() {
        final String joined = String.join("\n", calls);
        calls.clear();
        return joined.getBytes(StandardCharsets.UTF_8);
    }

    public static void reset() {
        calls.clear();
        throwOnShare = false;
        noActivity = false;
    }
}
