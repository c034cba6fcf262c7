#pragma once

#include "Quillory/feedback/NetworkExchange.h"

#include <chrono>

namespace quillory_testing {

// Exchange rules that let the kit reach a LoopbackServer over plain http.
inline quillory::NetworkExchange::Rules loopbackRules(
    std::chrono::milliseconds timeout = quillory::NetworkExchange::Rules{}.timeout)
{
    quillory::NetworkExchange::Rules rules;
    rules.allowsLoopbackHttp = true;
    rules.timeout = timeout;
    return rules;
}

} // namespace quillory_testing
