// The process's arguments and standard streams as the tool wants them on
// every platform.
#pragma once

#include <string>
#include <vector>

namespace avimemo_cli {

// The arguments as the tool takes them: on Windows UTF-8, from the wide
// command line (the ANSI argv cannot hold every name); elsewhere argv.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// On Windows: UTF-8 on the console and binary standard output and error,
// so that the output is byte for byte the same as on other systems.
void PrepareStandardStreams();

}  // namespace avimemo_cli
