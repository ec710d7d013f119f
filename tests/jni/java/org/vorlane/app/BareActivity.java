package org.vorlane.app;

// An activity without any of the share methods.
public class BareActivity {
    public static void unrelated() {}
}
