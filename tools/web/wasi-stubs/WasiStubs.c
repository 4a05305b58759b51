/* The calls wasi-libc does not have. WASI has no file permissions, no volume figures and no
   symbolic path resolution beyond its preopened folders, so those fail honestly with ENOSYS and the
   caller gets an error it can report; temporary names are made as on any system. */
#define _BSD_SOURCE /* arc4random */
#include "wasi-missing.h"
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

int statvfs(const char* path, struct statvfs* out)
{
    (void)path;
    (void)out;
    errno = ENOSYS;
    return -1;
}

int fstatvfs(int fd, struct statvfs* out)
{
    (void)fd;
    (void)out;
    errno = ENOSYS;
    return -1;
}

int fchmod(int fd, mode_t mode)
{
    (void)fd;
    (void)mode;
    errno = ENOSYS;
    return -1;
}

int fchmodat(int dirfd, const char* path, mode_t mode, int flags)
{
    (void)dirfd;
    (void)path;
    (void)mode;
    (void)flags;
    errno = ENOSYS;
    return -1;
}

char* realpath(const char* restrict path, char* restrict resolved)
{
    (void)path;
    (void)resolved;
    errno = ENOSYS;
    return NULL;
}

/* A thread_local object's destructor, registered as it is made. With threads off, libc++abi has none
   of its own; the one thread is the program, so the object goes when the program ends. */
int __cxa_atexit(void (*destructor)(void*), void* object, void* dso);
int __cxa_thread_atexit(void (*destructor)(void*), void* object, void* dso)
{
    return __cxa_atexit(destructor, object, dso);
}

/* Tries random names for the pattern's trailing XXXXXX until `make` succeeds or fails for another
   reason than the name being taken. */
static int makeUnique(char* pattern, int flags, int (*make)(const char* path, int flags))
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    size_t length = strlen(pattern);
    if (length < 6 || strcmp(pattern + length - 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = length - 6; i < length; ++i) pattern[i] = letters[arc4random_uniform(sizeof letters - 1)];
        int result = make(pattern, flags);
        if (result >= 0 || errno != EEXIST) return result;
    }
    return -1;
}

static int createFile(const char* path, int flags) { return open(path, flags | O_RDWR | O_CREAT | O_EXCL, 0600); }

static int createFolder(const char* path, int flags)
{
    (void)flags;
    return mkdir(path, 0700);
}

int mkstemp(char* pattern) { return makeUnique(pattern, 0, createFile); }

int mkostemp(char* pattern, int flags) { return makeUnique(pattern, flags, createFile); }

char* mkdtemp(char* pattern) { return makeUnique(pattern, 0, createFolder) == 0 ? pattern : NULL; }
