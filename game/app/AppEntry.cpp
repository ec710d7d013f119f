#include "app/AppEntry.h"

#include "app/AppDelegate.h"
#include "vl/platform/AndroidLog.h"

void vorlane_app_init() {
    vl::AndroidLog::print(vl::AndroidLog::Priority::Debug, "main", "%s", "vorlane_app_init");
    // Not stored: the application base registers it, and it lives as long as
    // the process. A second call (the library entered again) keeps the one
    // that exists.
    if (vl::Application::getInstance() == nullptr) new AppDelegate();
}
