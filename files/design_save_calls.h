#pragma once
#include <sys/types.h>

// The system calls through which saveNewDesign writes and links a file.
// Tests replace them to meet a full disc or a file system without hard links,
// which no ordinary test folder can provide; the program never changes them.
struct DesignSaveCalls
{
    ssize_t (*write)(int fd, const void *data, size_t size);
    int (*fsync)(int fd);
    int (*link)(const char *from, const char *to);
};

// The calls in use; by default the system's own.
DesignSaveCalls &designSaveCalls();
