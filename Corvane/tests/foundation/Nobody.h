#pragma once

#include <cstdio>
#include <cstdlib>

#include <grp.h>
#include <unistd.h>

// Root reads and writes whatever the permission bits say, so a test about
// access rights drops to the unprivileged "nobody" inside a death-test child.
// Exits with status 2 when the privileges cannot be dropped.
inline void becomeNobodyOrExit()
{
    constexpr unsigned nobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
        std::fputs("cannot become nobody", stderr);
        std::_Exit(2);
    }
}
