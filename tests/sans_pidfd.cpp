// Preloaded into a cross-built test that starts programs, when it runs under
// qemu-user: the emulator refuses the clone() that asks for a pidfd, while
// the host kernel answers the probe for pidfds, so QProcess never forks.
// Failing the probe makes it fork as it would on an older kernel.
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>

namespace {

// waitid()'s id type for a pidfd, which Qt probes with.
constexpr long kParPidfd = 3;

// The programs the test starts run on the host: they must not inherit it.
[[gnu::constructor]] void Effacer() { unsetenv("LD_PRELOAD"); }

} // namespace

extern "C" long syscall(long numero, ...) noexcept
{
    va_list ap;
    va_start(ap, numero);
    long a[6];
    for (long &x : a)
        x = va_arg(ap, long);
    va_end(ap);
    if (numero == SYS_waitid && a[0] == kParPidfd) {
        errno = ENOSYS;
        return -1;
    }
    using Appel = long (*)(long, ...);
    static const auto suivant = reinterpret_cast<Appel>(dlsym(RTLD_NEXT, "syscall"));
    return suivant(numero, a[0], a[1], a[2], a[3], a[4], a[5]);
}
