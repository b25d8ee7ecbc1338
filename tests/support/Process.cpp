/*
 * Runs an executable as a child with the given arguments, working directory and environment
 * changes, stdin from /dev/null and stdout and stderr captured into files, then waits and returns
 * the exit code with both outputs.
 */
#include "Process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "TestSupport.h"

extern char** environ;

namespace morvane::test {

RunResult Run(const std::string& exe, const std::vector<std::string>& args,
              const std::string& cwd, const std::vector<std::string>& env) {
  TempDir capture;
  const std::string out_path = capture / "out", err_path = capture / "err";

  // "NAME=" of an entry; the whole entry when it has no "=".
  auto key = [](const std::string& entry) {
    // For example "PATH=/bin" and "PATH" both give "PATH=", so an env entry without "=" drops the
    // inherited variable and is not added back below.
    const size_t equals = entry.find('=');
    return equals == std::string::npos ? entry + "=" : entry.substr(0, equals + 1);
  };
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const auto& mine : env)
      if (key(entry) == key(mine)) replaced = true;
    if (!replaced) environment.push_back(entry);
  }
  for (const auto& mine : env)
    if (mine.find('=') != std::string::npos) environment.push_back(mine);

  // argv[0] is the executable path; both arrays end in nullptr, as execve requires.
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Any failure while setting up the child ends it with 127, the same code a failed execve
    // gives.
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || dup2(in, 0) < 0 ||
        chdir(cwd.c_str()) != 0)
      _exit(127);
    execve(exe.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult result;
  // A child ended by a signal gives -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadBytes(out_path);
  result.err = ReadBytes(err_path);
  return result;
}

}  // namespace morvane::test
