/* What libc++'s filesystem uses and wasi-libc leaves undeclared (WASI has no file permissions and no
   absolute paths). Forced into the runtime's build only; the calls fail with ENOSYS (WasiStubs.c). */
#ifndef MURKHOLLOW_WASI_MISSING_H
#define MURKHOLLOW_WASI_MISSING_H
#include <dirent.h>
#include <sys/types.h>

/* This wasi-libc names no socket entry type; a datagram socket is the one kind left over. */
#ifndef DT_SOCK
#define DT_SOCK __WASI_FILETYPE_SOCKET_DGRAM
#endif
#ifdef __cplusplus
extern "C" {
#endif
int fchmod(int fd, mode_t mode);
int fchmodat(int dirfd, const char* path, mode_t mode, int flags);
char* realpath(const char* path, char* resolved);
#ifdef __cplusplus
}
#endif
#endif
