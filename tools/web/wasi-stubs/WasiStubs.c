/* The calls libc++'s filesystem links against that wasi-libc does not have. WASI has no file
   permissions, no volume figures and no symbolic path resolution beyond its preopened folders, so each
   one fails honestly with ENOSYS and the caller gets a std::filesystem error it can report. */
#include <errno.h>
#include <stdlib.h>
#include "wasi-missing.h"
#include <sys/statvfs.h>

int statvfs(const char* path, struct statvfs* out) {
    (void)path;
    (void)out;
    errno = ENOSYS;
    return -1;
}

int fstatvfs(int fd, struct statvfs* out) {
    (void)fd;
    (void)out;
    errno = ENOSYS;
    return -1;
}

int fchmod(int fd, mode_t mode) {
    (void)fd;
    (void)mode;
    errno = ENOSYS;
    return -1;
}

int fchmodat(int dirfd, const char* path, mode_t mode, int flags) {
    (void)dirfd;
    (void)path;
    (void)mode;
    (void)flags;
    errno = ENOSYS;
    return -1;
}

char* realpath(const char* restrict path, char* restrict resolved) {
    (void)path;
    (void)resolved;
    errno = ENOSYS;
    return NULL;
}
