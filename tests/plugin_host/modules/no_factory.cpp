// A module that loads but offers no plugin.
#include "plugin_host/encryptor_plugin.h"

extern "C" __attribute__((visibility("default"))) int orvane_unrelated_export() { return 7; }
