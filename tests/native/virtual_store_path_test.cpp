/*
 * Checks VirtualStorePath, which maps a path on the system drive to its copy under the given
 * VirtualStore folder by dropping the drive letter and colon. The rest of the path is kept byte
 * for byte, with the first separator written as a backslash. The drive letter is compared without
 * regard to case, and the system drive may be given as a bare letter or as a folder on it. A path
 * not absolute on that drive, a bare root, or an empty store or system drive gives no copy.
 */
#include "app/repair/virtual_store_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr char kStore[] = "C:\\Users\\u\\AppData\\Local\\VirtualStore";

TEST(VirtualStorePathTest, DropsTheDriveUnderTheStore) {
  struct Case {
    const char* Path;
    std::optional<std::string> Copy;
  };
  const Case cases[] = {
      {"C:\\Program Files (x86)\\IDE\\tools\\link.ini",
       std::string(kStore) + "\\Program Files (x86)\\IDE\\tools\\link.ini"},
      {"c:/IDE/tools\\link.ini", std::string(kStore) + "\\IDE/tools\\link.ini"},
      // Only the system volume is virtualized: another drive's file has no copy there.
      {"d:/IDE/tools\\link.ini", std::nullopt},
      {"D:\\Program Files (x86)\\IDE\\tools\\link.ini", std::nullopt},
      {"C:\\\xD2\xD7\x9c\x5c\\tools\\link.ini", std::string(kStore) + "\\\xD2\xD7\x9c\x5c\\tools\\link.ini"},
      {"tools\\link.ini", std::nullopt},
      {"C:tools\\link.ini", std::nullopt},
      {"\\\\server\\share\\tools\\link.ini", std::nullopt},
      {"\\tools\\link.ini", std::nullopt},
      {"1:\\tools\\link.ini", std::nullopt},
      {"C:\\", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualStorePath(c.Path, kStore, "C:"), c.Copy) << c.Path;
  EXPECT_EQ(VirtualStorePath("C:\\IDE\\tools\\link.ini", "", "C:"), std::nullopt);
  // The system drive as the system folder gives it, and on another letter.
  EXPECT_EQ(VirtualStorePath("C:\\IDE\\tools\\link.ini", kStore, "c:\\Windows"),
            std::string(kStore) + "\\IDE\\tools\\link.ini");
  EXPECT_EQ(VirtualStorePath("D:\\IDE\\tools\\link.ini", kStore, "D:"), std::string(kStore) + "\\IDE\\tools\\link.ini");
  // The path's letter must match the system drive's, so C on a D system drive has no copy.
  EXPECT_EQ(VirtualStorePath("C:\\IDE\\tools\\link.ini", kStore, "D:"), std::nullopt);
  EXPECT_EQ(VirtualStorePath("C:\\IDE\\tools\\link.ini", kStore, ""), std::nullopt);
}

}  // namespace
