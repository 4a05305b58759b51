/* What wasi-libc leaves out and libc++'s filesystem or the game's tests use. Forced into every wasm
   compile (cmake/wasm32-wasi.cmake, tools/web/build-runtime.sh); defined in WasiStubs.c. WASI has no
   file permissions and no absolute-path resolution: those calls fail with ENOSYS. */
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
/* Unique temporary files and folders work on WASI as anywhere: made here from random names. */
int mkstemp(char* pattern);
int mkostemp(char* pattern, int flags);
char* mkdtemp(char* pattern);
#ifdef __cplusplus
}
#endif
#endif
