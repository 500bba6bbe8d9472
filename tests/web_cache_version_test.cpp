// SPDX-License-Identifier: MIT
// The page's service worker as the web build writes it (web/cache_version.cmake):
// its cache is named by the version and a digest of the page's files, so the
// same files give the same name and any change to one of them a new cache.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include "support/child_process.h"

namespace {

const char* const pageFiles[] = {"index.html", "page.js", "page.css", "tarvenox.js", "tarvenox.wasm",
                                 "manifest.webmanifest", "icon.svg"};

// The cache name of the service worker written into folder.
std::string cacheName(const e2e::TempFolder& folder) {
    const std::string command = std::string("cmake -DPAGE='") + folder.path() + "' -DTEMPLATE='" +
                                TARVENOX_SOURCE_DIR + "/web/service-worker.js.in' -DVERSION=1.50 -P '" +
                                TARVENOX_SOURCE_DIR + "/web/cache_version.cmake'";
    if (std::system(command.c_str()) != 0) return "(cmake failed)";
    const std::string worker = e2e::readFile(folder.file("service-worker.js"));
    std::smatch name;
    if (!std::regex_search(worker, name, std::regex("const cacheName = '([^']*)';"))) return "(no cache name)";
    for (const char* file : pageFiles)
        if (worker.find(std::string("'") + file + "'") == std::string::npos) return std::string("(not cached: ") + file + ")";
    return name[1];
}

TEST(WebCacheVersion, TheSameFilesTheSameCacheAnyChangeANewOne) {
    if (std::system("command -v cmake >/dev/null 2>&1") != 0) GTEST_SKIP() << "cmake is not installed";
    e2e::TempFolder folder;
    for (const char* file : pageFiles) std::ofstream(folder.file(file)) << file;
    const std::string first = cacheName(folder);
    EXPECT_TRUE(std::regex_match(first, std::regex("tarvenox-1\\.50-[0-9a-f]{16}"))) << first;
    EXPECT_EQ(cacheName(folder), first);
    std::ofstream(folder.file("tarvenox.wasm"), std::ios::app) << " rebuilt";
    const std::string second = cacheName(folder);
    EXPECT_NE(second, first);
    std::ofstream(folder.file("page.css"), std::ios::app) << " ";
    EXPECT_NE(cacheName(folder), second);
}

}  // namespace
