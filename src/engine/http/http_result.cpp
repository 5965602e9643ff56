/*
 * Turns a transfer's outcome into a short fixed English phrase; the views point at string literals
 * and so never dangle.
 */
#include "engine/http/http_result.h"

std::string_view http_outcome_name(HttpOutcome outcome) {
    switch (outcome) {
        case HttpOutcome::ok:
            return "ok";
        case HttpOutcome::cannot_resolve:
            return "cannot resolve";
        case HttpOutcome::cannot_connect:
            return "cannot connect";
        case HttpOutcome::tls_error:
            return "TLS error";
        case HttpOutcome::timed_out:
            return "timed out";
        case HttpOutcome::too_large:
            return "too large";
        case HttpOutcome::write_error:
            return "write error";
        case HttpOutcome::refused:
            return "refused";
        case HttpOutcome::other:
            // Leaves the switch to share the final return with values outside the enumeration.
            break;
    }
    return "other";
}
