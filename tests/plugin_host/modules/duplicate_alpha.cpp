// A plugin for the registry tests that takes a name another module already uses; its cipher
// mode tells the two apart.
#include "tests/plugin_host/modules/test_plugin.h"

ORVANE_TEST_PLUGIN_MODULE("Alpha", "Second")
