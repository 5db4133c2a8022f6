// A library a test preloads into a whole program (LD_PRELOAD) that has to
// drive lock relays on pseudo-terminals: a pseudo-terminal has no RTS or DTR
// line and refuses every request to set one, so the program's own port layer
// would report a port that cannot open. For a pseudo-terminal only, the
// requests are taken and kept here instead, and each change is written to
// the file TESSEL_MODEM_LINES_LOG names, one line each:
//   <milliseconds since the epoch> <RTS|DTR> <0|1>
// Every other descriptor and request goes to the system untouched.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace {

using IoctlFn = int (*)(int, unsigned long, ...);

// Unix 98 pseudo-terminal slaves have majors 136 to 143.
bool IsPseudoTerminal(int fd)
{
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const unsigned int m = major(st.st_rdev);
    return m >= 136 && m <= 143;
}

constexpr int kMaxDescriptors = 1024;
int g_lines[kMaxDescriptors]; // TIOCM_RTS and TIOCM_DTR bits as last set
std::mutex g_lock;

void Log(int before, int after)
{
    const char *path = std::getenv("TESSEL_MODEM_LINES_LOG");
    if (!path || !*path)
        return;
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    char line[128];
    int n = 0;
    for (const auto &[bit, name] : {std::pair{TIOCM_RTS, "RTS"}, std::pair{TIOCM_DTR, "DTR"}})
        if ((before & bit) != (after & bit))
            n += std::snprintf(line + n, sizeof line - n, "%lld %s %d\n", ms, name, (after & bit) ? 1 : 0);
    if (n <= 0)
        return;
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const ssize_t written = write(fd, line, static_cast<size_t>(n));
    (void)written;
    close(fd);
}

} // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept
{
    va_list args;
    va_start(args, request);
    void *arg = va_arg(args, void *);
    va_end(args);
    static const auto real = reinterpret_cast<IoctlFn>(dlsym(RTLD_NEXT, "ioctl"));
    const int rc = real(fd, request, arg);
    const bool lines = request == TIOCMBIS || request == TIOCMBIC || request == TIOCMSET || request == TIOCMGET;
    if (rc == 0 || !lines || fd < 0 || fd >= kMaxDescriptors || !arg || !IsPseudoTerminal(fd))
        return rc;
    const std::lock_guard<std::mutex> hold(g_lock);
    int &state = g_lines[fd];
    const int before = state;
    const int bits = *static_cast<int *>(arg);
    if (request == TIOCMGET) {
        *static_cast<int *>(arg) = state;
        errno = 0;
        return 0;
    }
    if (request == TIOCMBIS)
        state |= bits & (TIOCM_RTS | TIOCM_DTR);
    else if (request == TIOCMBIC)
        state &= ~bits;
    else
        state = bits & (TIOCM_RTS | TIOCM_DTR);
    Log(before, state);
    errno = 0;
    return 0;
}
