// pagewarden-render-guard TEMPLATE BROWSER [ARGUMENT...]
//
// Runs one headless browser for one page render and makes sure nothing of it outlives the
// render. It makes a fresh profile folder from TEMPLATE (mkdtemp's "XXXXXX" form) and
// starts the browser with "--user-data-dir=" that folder after the arguments given. Started
// by the renderer with the DevTools pipe on descriptors 3 and 4 and told to end with
// SIGTERM (also when the program that started it dies, even by SIGKILL), it kills the
// browser's whole process group and removes the profile folder.
//
// A process of its own because a program killed with SIGKILL can clean up nothing: this
// one is small, single-threaded and outlives its starter just long enough.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <ftw.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    ::remove(path);
    return 0;
}

void removeTree(const char *path)
{
    ::nftw(path, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TEMPLATE BROWSER [ARGUMENT...]\n", argv[0]);
        return 2;
    }

    // Every signal that ends the render is taken in turn by sigwait, never by a handler.
    sigset_t ending;
    sigemptyset(&ending);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGCHLD})
        sigaddset(&ending, sig);
    sigprocmask(SIG_BLOCK, &ending, nullptr);

    // Made only once nothing can end the guard before it removes it.
    std::string folder = argv[1];
    if (!mkdtemp(folder.data())) {
        std::perror("pagewarden-render-guard: mkdtemp");
        return 1;
    }
    const char *profile = folder.c_str();
    const std::string profileArgument = "--user-data-dir=" + folder;
    std::vector<char *> command(argv + 2, argv + argc);
    command.push_back(const_cast<char *>(profileArgument.c_str()));
    command.push_back(nullptr);

    const pid_t guard = getpid();
    const pid_t browser = fork();
    if (browser < 0) {
        removeTree(profile);
        return 1;
    }
    if (browser == 0) {
        // The browser and its helpers in a group of their own, which the guard kills whole;
        // the browser dies with the guard should the guard itself be killed.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != guard)
            _exit(127);
        sigprocmask(SIG_UNBLOCK, &ending, nullptr);
        // The browser's own temporary files (shared memory among them) go into the
        // profile, so they go with it even when the browser is killed.
        const std::string temporary = folder + "/tmp";
        if (mkdir(temporary.c_str(), 0700) == 0)
            setenv("TMPDIR", temporary.c_str(), 1);
        execv(command[0], command.data());
        _exit(127);
    }
    setpgid(browser, browser); // on both sides: whichever runs first
    // Only the browser holds the pipe, so the renderer sees it close when the browser ends.
    close(3);
    close(4);

    int status = 0;
    for (;;) {
        int sig = 0;
        if (sigwait(&ending, &sig) != 0)
            continue;
        if (sig == SIGCHLD) {
            if (waitpid(browser, &status, WNOHANG) == browser)
                break;
            continue;
        }
        kill(-browser, SIGKILL);
        waitpid(browser, &status, 0);
        break;
    }
    // Helpers the browser left behind are in its group still.
    kill(-browser, SIGKILL);
    removeTree(profile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
