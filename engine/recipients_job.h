#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/batch.h"
#include "support/secret.h"

namespace orvane {

// Who the recipients pairs below a path are for, listed or changed. A change rewrites a pair's
// sidecar alone (a staged file renamed over it); its payload is never opened.
struct RecipientsChange {
    std::string input_path;
    // Key files to add (read and checked as recipient keys).
    std::vector<std::string> add;
    // Keys to remove: key files, or key ids of 64 hex digits.
    std::vector<std::string> remove;
    // The private key of a current recipient: needed to change a list, not to read it.
    std::string key_file;
    SecretString key_password{};

    bool changes() const { return !add.empty() || !remove.empty(); }
};

// One recipients pair as it was left.
struct RecipientsPair {
    std::string payload_path;
    // The key ids it is for once the job is done with it (as they were when it failed).
    std::vector<std::string> key_ids;
    bool changed = false;
    // Empty when the pair went through.
    std::string failure;
    FileReason reason = FileReason::Error;
};

struct RecipientsOutcome {
    bool input_missing = false;
    int pairs = 0;
    int failed = 0;
    bool had_problems() const { return input_missing || failed > 0; }
};

// Lists (with no change asked for) or changes the recipients of every recipients pair at the
// input path, a file or a folder, in listing order; other pairs are passed over. `on_pair` hears of
// each pair as it is done. Throws KeyFileError before any pair is touched when a key given cannot
// be used.
RecipientsOutcome run_recipients_job(const RecipientsChange& change,
                                     const std::function<void(const RecipientsPair&)>& on_pair);

}  // namespace orvane
