#pragma once

namespace tarvo::foundation::record {

// How a read treats what the record does not expect. Chosen by the caller for each read.
enum class Mode {
    // Undeclared keys fail; booleans must be "true" or "false" in any letter case.
    Strict,
    // Undeclared keys are skipped with their values; a boolean is true exactly for "true" in
    // any letter case and false for any other text.
    Lenient,
};

}  // namespace tarvo::foundation::record
