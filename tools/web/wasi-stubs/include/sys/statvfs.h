/* wasi-libc has no statvfs: the declarations libc++'s filesystem builds against. The calls fail with
   ENOSYS (WasiStubs.c), so std::filesystem::space reports an error instead of a made-up figure. */
#ifndef MURKHOLLOW_WASI_STATVFS_H
#define MURKHOLLOW_WASI_STATVFS_H
#include <sys/types.h>
#ifdef __cplusplus
extern "C" {
#endif
struct statvfs {
    unsigned long f_bsize, f_frsize;
    unsigned long long f_blocks, f_bfree, f_bavail;
    unsigned long long f_files, f_ffree, f_favail;
    unsigned long f_fsid, f_flag, f_namemax;
};
int statvfs(const char* path, struct statvfs* out);
int fstatvfs(int fd, struct statvfs* out);
#ifdef __cplusplus
}
#endif
#endif
