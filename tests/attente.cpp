// Waits until its standard input closes, whatever its arguments: a process
// whose command line a test chooses, so that /proc/PID/cmdline serves chosen
// bytes as a file whose size reads 0.
#include <unistd.h>

int main()
{
    char c;
    while (::read(0, &c, 1) > 0) { }
    return 0;
}
