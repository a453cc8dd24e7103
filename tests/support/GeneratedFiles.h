#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

// The files under `root` whose names end in `ext`, by their path below it, with their bytes.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& root,
                                              const std::string& ext, bool recursive = false);

// A generator's output against what is committed: the same names and the same bytes; a
// difference names the file and says to run `rerun`.
void ExpectCommittedAsWritten(const std::map<std::string, std::string>& written,
                              const std::map<std::string, std::string>& committed,
                              const std::string& rerun);

}  // namespace testing_support
