#pragma once

#include <cstdlib>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Other users of the same computer, made for real: accounts of their own, in a group they share.
// Only root may make them; they are made when missing, since several test processes use them at
// once, and removed with removeAccounts once all of them are done.
struct Account {
    std::string name;
    uid_t uid = 0;
    gid_t gid = 0;   // the account's own group
};

inline constexpr const char* sharedGroup = "qd-share";

// The account name, made when missing, a member of the shared group; nothing when not root or
// when it cannot be made.
inline std::optional<Account> ensureAccount(const std::string& name)
{
    if (::geteuid() != 0)
        return std::nullopt;
    const std::string quiet = " >/dev/null 2>&1";
    if (!::getgrnam(sharedGroup) && std::system(("groupadd " + std::string(sharedGroup) + quiet).c_str()) != 0
        && !::getgrnam(sharedGroup))
        return std::nullopt;
    if (!::getpwnam(name.c_str()))
        (void)!std::system(("useradd --system --no-create-home --shell /usr/sbin/nologin " + name + quiet).c_str());
    (void)!std::system(("usermod -a -G " + std::string(sharedGroup) + " " + name + quiet).c_str());
    const passwd* account = ::getpwnam(name.c_str());
    if (!account)
        return std::nullopt;
    return Account{name, account->pw_uid, account->pw_gid};
}

// Removes what ensureAccount made: every member of the shared group, then the group. Nothing when
// not root; false when one of them is left.
inline bool removeAccounts()
{
    const group* shared = ::geteuid() == 0 ? ::getgrnam(sharedGroup) : nullptr;
    if (!shared)
        return true;
    std::vector<std::string> members;
    for (char** member = shared->gr_mem; *member; ++member)
        members.emplace_back(*member);
    const std::string quiet = " >/dev/null 2>&1";
    bool removed = true;
    for (const std::string& name : members)
        removed = std::system(("userdel " + name + quiet).c_str()) == 0 && removed;
    return std::system(("groupdel " + std::string(sharedGroup) + quiet).c_str()) == 0 && removed;
}

inline gid_t sharedGroupId()
{
    const group* shared = ::getgrnam(sharedGroup);
    return shared ? shared->gr_gid : gid_t(-1);
}

// The unprivileged user whom permissions stop as they stop a user; root passes them all.
inline const Account nobody{"nobody", 65534, 65534};

// Runs what as the account, with its groups, in a process of its own: the permissions stop it as
// they stop that user. Only root can become another user; anyone else runs what as themselves,
// whom the permissions stop already. The result is what returned, or nothing when root could not
// become the user.
inline std::optional<bool> asUser(const Account& account, const std::function<bool()>& what, mode_t umask = 022)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0
            && (::initgroups(account.name.c_str(), account.gid) != 0 || ::setgid(account.gid) != 0
                || ::setuid(account.uid) != 0))
            ::_exit(3);
        ::umask(umask);
        ::_exit(what() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}
