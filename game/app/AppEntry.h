#pragma once

// The game's entry, called once by the platform shell when the library
// starts: logs its name under the tag "main" and creates the application
// delegate, which registers itself as the running application. The shell
// then drives vl::Application::getInstance().
void vorlane_app_init();
