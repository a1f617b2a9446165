// avimemo: camera metadata of AVI movies for people and scripts.  All of
// the tool but this is the library avimemo_tool (command/run_command.h).
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "batch/batch_summary.h"
#include "command/run_command.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
  try {
    avimemo_cli::PrepareStandardStreams();
    std::vector<std::string> args = avimemo_cli::CommandLineArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& arg : args) pointers.push_back(&arg[0]);
    pointers.push_back(nullptr);
    return avimemo_cli::RunCommand(static_cast<int>(args.size()), pointers.data());
  } catch (const std::bad_alloc&) {
    std::fputs("avimemo: not enough memory\n", stderr);
    return avimemo_cli::kExitUsage;
  }
}
