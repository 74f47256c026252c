// The Debian package made by CPack: its name, version and dependencies, the same files as
// an install into /usr, and no lintian error.
#include <gtest/gtest.h>

#include <set>

#include "tests/tools/package_fixture.h"

namespace {

using namespace package_fixture;

// The libraries the programs need directly (their NEEDED entries), as ldd resolves them
// and without links.
std::set<std::string> neededLibraries() {
    std::set<std::string> paths;
    for (const char* name : kPrograms) {
        const std::string program = kBuild + "/" + name;
        std::set<std::string> needed;
        std::istringstream dump(run({tool("objdump"), "-p", program}).out);
        for (std::string line; std::getline(dump, line);) {
            std::istringstream words(line);
            std::string key, library;
            if (words >> key >> library && key == "NEEDED") needed.insert(library);
        }
        std::istringstream resolved(run({tool("ldd"), program}).out);
        for (std::string line; std::getline(resolved, line);) {
            std::istringstream words(line);
            std::string library, arrow, path;
            char real[4096];
            if (words >> library >> arrow >> path && arrow == "=>" && needed.count(library) &&
                realpath(path.c_str(), real))
                paths.insert(real);
        }
    }
    return paths;
}

// The Debian package of each file ("libsdl2-2.0-0", without the architecture), from one
// dpkg -S. With a merged /usr a package may list its file under /lib: both are asked.
std::map<std::string, std::string> owningPackages(const std::set<std::string>& paths) {
    std::vector<std::string> argv = {tool("dpkg"), "-S"};
    for (const std::string& path : paths) {
        argv.push_back(path);
        if (path.rfind("/usr/lib/", 0) == 0) argv.push_back(path.substr(4));
    }
    std::map<std::string, std::string> owners;
    std::istringstream lines(run(argv).out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(':'), path = line.find(": ");
        if (colon == std::string::npos || path == std::string::npos) continue;
        std::string file = line.substr(path + 2);
        if (file.rfind("/lib/", 0) == 0) file = "/usr" + file;
        owners[file] = line.substr(0, colon);
    }
    return owners;
}

TEST(DebianPackage, HoldsTheInstallWithDependenciesFromTheLinkedLibraries) {
    if (tool("dpkg-shlibdeps").empty() || tool("dpkg-deb").empty()) GTEST_SKIP() << "dpkg-dev is not installed";
    TempFolder temp{"vantle-deb"};
    ASSERT_TRUE(temp.ok());
    ProcessResult packed =
        run({CPACK_COMMAND, "--config", kBuild + "/CPackConfig.cmake", "-G", "DEB", "-B", temp.path()},
            temp.path(), {}, 280);
    ASSERT_EQ(packed.exitCode, 0) << packed.out << packed.err;
    const std::string version = programVersion();
    const std::string deb = temp.path() + "/vantle_" + version + "_amd64.deb";
    ASSERT_EQ(access(deb.c_str(), R_OK), 0) << packed.out;

    auto field = [&deb](const char* name) {
        std::string value = run({tool("dpkg-deb"), "-f", deb, name}).out;
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    };
    EXPECT_EQ(field("Package"), "vantle");
    EXPECT_EQ(field("Version"), version);
    EXPECT_EQ(field("Architecture"), "amd64");
    // Every library the programs link directly comes from a package named in Depends.
    const std::string depends = field("Depends");
    std::set<std::string> named;
    std::istringstream alternatives(depends);
    for (std::string item; std::getline(alternatives, item, ',');) {
        std::istringstream words(item);
        for (std::string word; words >> word;)
            if (word[0] != '(' && word.back() != ')' && word != "|") named.insert(word);
    }
    const std::set<std::string> libraries = neededLibraries();
    ASSERT_FALSE(libraries.empty());
    const std::map<std::string, std::string> owners = owningPackages(libraries);
    for (const std::string& library : libraries) {
        auto owner = owners.find(library);
        ASSERT_NE(owner, owners.end()) << library << " belongs to no package";
        EXPECT_TRUE(named.count(owner->second))
            << library << " comes from " << owner->second << "; Depends: " << depends;
    }

    // The same files as an install into a prefix of /usr; outside bin/ (stripped in the
    // package) the same sizes.
    const std::string root = temp.path() + "/root";
    ASSERT_EQ(installInto(root + "/usr"), "");
    std::map<std::string, std::uintmax_t> installed = filesUnder(root);
    std::map<std::string, std::uintmax_t> packaged;
    std::istringstream listing(run({tool("dpkg-deb"), "-c", deb}).out);
    for (std::string line; std::getline(listing, line);) {
        std::istringstream words(line);
        std::string mode, owner, date, time, path;
        std::uintmax_t size = 0;
        if (!(words >> mode >> owner >> size >> date >> time >> path) || mode[0] != '-') continue;
        EXPECT_EQ(owner, "root/root") << path;
        packaged[path.substr(2)] = size;  // "./usr/..." -> "usr/..."
    }
    ASSERT_EQ(packaged.size(), installed.size());
    for (const auto& [path, size] : installed) {
        ASSERT_TRUE(packaged.count(path)) << path << " is not in the package";
        if (path.rfind("usr/bin/", 0) != 0) {
            EXPECT_EQ(packaged[path], size) << path;
        }
    }

    const std::string lintian = tool("lintian");
    if (lintian.empty()) GTEST_SKIP() << "lintian is not installed";
    ProcessResult linted = run({lintian, "--fail-on", "error", deb}, temp.path(), {}, 280);
    EXPECT_EQ(linted.exitCode, 0) << linted.out << linted.err;
    EXPECT_EQ(linted.out.find("E: "), std::string::npos) << linted.out;
}

}  // namespace
