// The movies that the command line names.
#pragma once

#include <string>
#include <vector>

namespace avimemo_cli {

struct Input {
  std::string path;
  std::string error;  // set when the input is known to be unreadable already
  bool folder = false;  // with error: a folder whose files could not be listed
};

// Each PATH in order: a file is taken as it is, whatever its name; a folder
// gives its files whose names end in "." and one of the extensions (ASCII
// letters in any case), in byte order of their names, and with recursive its
// subfolders' files too, each subfolder where its name falls in that order.
// Links to folders are not followed while descending, so no loop is walked.
std::vector<Input> CollectInputs(const std::vector<std::string>& paths,
                                 const std::vector<std::string>& extensions, bool recursive);

// Whether name ends in "." + one of the extensions (lower case), in any case.
bool HasExtension(const std::string& name, const std::vector<std::string>& extensions);

}  // namespace avimemo_cli
