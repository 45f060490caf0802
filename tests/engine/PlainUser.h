#pragma once
// File permissions for tests that also run as root: while an AsPlainUser lives, the process acts with the
// effective ids of an unprivileged user, so a file of mode 000 or a read-only folder refuses it as it would
// refuse a player's game. A no-op for a process that is no root.
#include <sys/types.h>
#include <unistd.h>

class AsPlainUser {
public:
    static constexpr uid_t kNobody = 65534;
    AsPlainUser() {
        if (::geteuid() != 0) return;
        switched_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    }
    ~AsPlainUser() {
        if (!switched_) return;
        (void)::seteuid(0);
        (void)::setegid(0);
    }
    AsPlainUser(const AsPlainUser&) = delete;
    AsPlainUser& operator=(const AsPlainUser&) = delete;

private:
    bool switched_ = false;
};
