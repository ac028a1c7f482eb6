#include "app/virtual_store_path.h"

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
      {"d:/IDE/tools\\link.ini", std::string(kStore) + "\\IDE/tools\\link.ini"},
      {"C:\\\xD2\xD7\x9c\x5c\\tools\\link.ini", std::string(kStore) + "\\\xD2\xD7\x9c\x5c\\tools\\link.ini"},
      {"tools\\link.ini", std::nullopt},
      {"C:tools\\link.ini", std::nullopt},
      {"\\\\server\\share\\tools\\link.ini", std::nullopt},
      {"\\tools\\link.ini", std::nullopt},
      {"1:\\tools\\link.ini", std::nullopt},
      {"C:\\", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualStorePath(c.Path, kStore), c.Copy) << c.Path;
  EXPECT_EQ(VirtualStorePath("C:\\IDE\\tools\\link.ini", ""), std::nullopt);
}

}  // namespace
