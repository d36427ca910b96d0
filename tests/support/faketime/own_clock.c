/*
 * Preloaded beside libfaketime in the shifted run: every process keeps its clock to itself.
 *
 * Left alone, libfaketime makes a semaphore and a shared-memory segment for each program it starts in
 * (named after the program's process number, readable by its owner only), names them in
 * FAKETIME_SHARED, and every program started from there must open that pair, or make its own when it
 * cannot. A program of another user (the database server, which runs as "postgres"; the print
 * server's filters, as "lp") cannot open the pair of its parent, and cannot make its own either when a
 * pair of its process number is left over from an earlier program that did not end cleanly: then it
 * exits at once ("sem_open failed and recreation attempts failed: Permission denied"). The pair only
 * lets the programs agree on when the fake clock started, which a fixed offset does not need, and
 * libfaketime carries on without it where it cannot make its semaphore. So its semaphore is refused:
 * none is made, none is named to the programs it starts, and none is left over. Every other
 * semaphore is the C library's as before.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <semaphore.h>
#include <stdarg.h>
#include <string.h>
#include <sys/types.h>

sem_t *sem_open(const char *name, int oflag, ...)
{
    static const char faketime[] = "/faketime_sem_";
    if (name && strncmp(name, faketime, sizeof faketime - 1) == 0) {
        errno = EACCES;
        return SEM_FAILED;
    }
    sem_t *(*real)(const char *, int, ...) = (sem_t * (*)(const char *, int, ...)) dlsym(RTLD_NEXT, "sem_open");
    if (!real) {
        errno = ENOSYS;
        return SEM_FAILED;
    }
    if (oflag & O_CREAT) {
        va_list arguments;
        va_start(arguments, oflag);
        const mode_t mode = va_arg(arguments, mode_t);
        const unsigned value = va_arg(arguments, unsigned);
        va_end(arguments);
        return real(name, oflag, mode, value);
    }
    return real(name, oflag);
}
