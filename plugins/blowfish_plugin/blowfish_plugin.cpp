// Placeholder module: it loads like any other plugin module but offers no plugin, so the
// registry passes it over.
