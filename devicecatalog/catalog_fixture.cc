#include "devicecatalog/catalog_fixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace devicecatalog::testing {

std::string CategoryFile(const std::string& name) {
  return "<?xml version=\"1.0\"?>\n<devicecategory name=\"" + name + "\" caption=\"" + name +
         " caption\">\n  <description>About " + name + "</description>\n</devicecategory>\n";
}

std::string TemplateFile(const std::string& name, const std::string& version) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- #DEFINE _PREFIX_ " + name +
         " -->\n<devicetemplate>\n  <deviceinfo name=\"_PREFIX_\" caption=\"" + name +
         " drive\" version=\"" + version + "\"/>\n  <parameters/>\n</devicetemplate>\n";
}

void WriteSmallCatalog(const ScratchDir& dir) {
  dir.Write("catalog.ztc", CategoryFile("All"));
  dir.Write("Drives/drives.ztc", CategoryFile("Drives"));
  dir.Write("Drives/servo_10.ztt", TemplateFile("Servo", "1.0"));
  dir.Write("Drives/servo_11.ztt", TemplateFile("Servo", "1.1"));
  dir.Write("Drives/inv/inverter_20.ztt", TemplateFile("Inverter", "2.0"));
}

RunResult Run(const std::string& program, const std::vector<std::string>& args,
              const std::vector<std::string>& env) {
  ScratchDir outputs;
  std::string outPath = outputs / "out";
  std::string errPath = outputs / "err";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> environment(env);
  for (char** e = environ; *e; ++e) environment.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  RunResult result;
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFileText(outPath);
  result.err = ReadFileText(errPath);
  return result;
}

}  // namespace devicecatalog::testing
