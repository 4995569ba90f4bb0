// A plugin for the registry tests.
#include "tests/plugin_host/modules/test_plugin.h"

ORVANE_TEST_PLUGIN_MODULE("Alpha")
