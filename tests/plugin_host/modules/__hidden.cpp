// A plugin for the registry tests; its file name marks it as not to be loaded.
#include "tests/plugin_host/modules/test_plugin.h"

ORVANE_TEST_PLUGIN_MODULE("Hidden")
