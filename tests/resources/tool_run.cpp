/*
 * Forks a child that limits itself, enters the folder and becomes the tool, while the parent polls
 * for its end and kills it at the deadline. Status and resource use come from wait4, and the error
 * text is read back from stderr.txt once the child is reaped.
 */
#include "resources/tool_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>

extern char** environ;

TOOL_RUN RunTool(const std::string& tool, const std::string& dir, const std::vector<std::string>& args,
                 rlim_t memoryBytes, int seconds, const std::vector<std::string>& env) {
    // Everything exec needs is made before fork.
    std::vector<std::string> words{tool};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> added = env;
    std::vector<char*> envp;
    for (std::string& entry : added) envp.push_back(entry.data());
    // Inherited entries follow the added ones, so a lookup that stops at the first match finds the
    // added value.
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    const std::string err = dir + "/stderr.txt";

    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        rlimit data{memoryBytes, memoryBytes};
        // Opened before chdir, since a relative dir in err counts from the caller's folder.
        int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), nullFd = open("/dev/null", O_RDWR);
        if (setrlimit(RLIMIT_DATA, &data) != 0 || chdir(dir.c_str()) != 0 || errFd < 0 || nullFd < 0) _exit(126);
        dup2(nullFd, STDIN_FILENO);
        dup2(nullFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        // No PATH search: a relative tool path counts from dir.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    TOOL_RUN run;
    if (pid < 0) return run;
    int status = 0;
    rusage usage{};
    // Polls every 10 ms: 5 seconds make 500 polls, 0 kills at once.
    for (int waited = 0; waited < seconds * 100 && !run.bEndedItself; ++waited) {
        run.bEndedItself = wait4(pid, &status, WNOHANG, &usage) == pid;
        if (!run.bEndedItself) usleep(10000);
    }
    if (!run.bEndedItself) {
        kill(pid, SIGKILL);
        // Blocks until the killed child is reaped, which also fills status and usage.
        wait4(pid, &status, 0, &usage);
    }
    run.dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.nStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.nPeakKB = usage.ru_maxrss;
    std::ifstream in(err, std::ios::binary);
    run.szErr.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}
