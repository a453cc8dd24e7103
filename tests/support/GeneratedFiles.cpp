/*
 * Compares generated files with the committed ones through maps from relative path to bytes.
 * FilesUnder builds such a map from a folder, and ExpectCommittedAsWritten checks first the sets
 * of names, then the contents.
 */
#include "support/GeneratedFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace testing_support {

namespace fs = std::filesystem;

std::map<std::string, std::string> FilesUnder(const fs::path& root, const std::string& ext,
                                              bool recursive) {
    std::map<std::string, std::string> out;
    auto take = [&](const fs::directory_entry& e) {
        // The extension includes its dot and is only the last one: "a.b.txt" gives ".txt".
        if (e.path().extension() != ext) return;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        out[fs::relative(e.path(), root).string()] = s.str();
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(root))
            take(e);
    else
        for (const auto& e : fs::directory_iterator(root))
            take(e);
    return out;
}

void ExpectCommittedAsWritten(const std::map<std::string, std::string>& written,
                              const std::map<std::string, std::string>& committed,
                              const std::string& rerun) {
    // Without this, a generator that wrote nothing would match an empty folder.
    ASSERT_FALSE(written.empty());
    std::string names, committedNames;
    for (const auto& [name, bytes] : written)
        names += name + " ";
    for (const auto& [name, bytes] : committed)
        committedNames += name + " ";
    // Maps iterate in sorted order, so equal sets of names give equal strings.
    EXPECT_EQ(committedNames, names) << "a file is committed that the generator no longer "
                                        "writes, or the other way round";
    for (const auto& [name, bytes] : written) {
        auto it = committed.find(name);
        if (it == committed.end()) continue;
        // EXPECT_TRUE on the comparison keeps whole file contents out of the failure message.
        EXPECT_TRUE(it->second == bytes) << name << " differs from the generator's: run " << rerun;
    }
}

}  // namespace testing_support
