#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// How a new file is made everything an old one was, or a copy no wider than its file: owner's
// group, permission bits, access list (ACL), extended attributes and file flags (chattr).

// The mode a file created by open() with 0666 would get. The mask can only be read by setting it;
// files are created on one thread only.
mode_t NewFileMode();

// Whether this user may give a file of its own the group.
bool MayGiveGroup(gid_t group);

// Makes the new file fd what the file at path is: its group, the mode's bits, and its extended
// attributes, its access list among them (with onlyAccessList that one alone). An attribute the
// new file got by itself and path lacks goes (an access list inherited from the folder's default
// list could give more users access); one it already has with the same value (a security label
// the system gave it) needs no giving. The group first: a change of group clears the set-group-id
// bit that the mode then sets again; the mode before the access list, whose mask it would change.
bool MakeLike(int fd, const std::string& path, const struct stat& old, mode_t bits, bool onlyAccessList);

// Takes away the access list of fd, which a folder's default list may have given it; true where
// there is none, or the filesystem keeps none.
bool DropAccessList(int fd);

// A copy is never wider than the file it copies: its permission bits, without set-id bits, and
// where the user may give them its group and access list, as the file is at this moment. With the
// umask's mode when like does not exist.
bool GiveModeOf(int fd, const std::string& like);

// The flags of the file at path, read through a descriptor of its own; none when it cannot be
// opened for it, as a file the user may only write.
int FlagsAt(const std::string& path);

// Gives the new, still empty file fd the user's flags of another (some, such as No_COW, take only
// on an empty file); false when it cannot have them.
bool GiveFlags(int fd, int flags);
