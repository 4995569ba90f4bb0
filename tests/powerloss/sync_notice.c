// Preloaded into programs run on the power-loss file system: the kernel never forwards sync(2) or
// syncfs(2) to a FUSE server, so after the real call this tells the file system through its
// control file (named by POWERLOSS_CONTROL) that everything it holds is now durable.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

static int tell_file_system(void) {
    const char* control = getenv("POWERLOSS_CONTROL");
    if (!control || !*control) return 0;
    const int saved = errno;
    const int fd = open(control, O_WRONLY | O_CLOEXEC);
    int failed = fd < 0;
    if (fd >= 0) {
        failed = write(fd, "sync\n", 5) != 5;
        close(fd);
    }
    errno = saved;
    return failed;
}

void sync(void) {
    void (*real)(void) = (void (*)(void))dlsym(RTLD_NEXT, "sync");
    if (real) real();
    tell_file_system();
}

int syncfs(int fd) {
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "syncfs");
    const int result = real ? real(fd) : 0;
    if (result != 0) return result;
    // A file system that crashed meanwhile made nothing durable.
    if (tell_file_system() != 0) {
        errno = EIO;
        return -1;
    }
    return 0;
}
