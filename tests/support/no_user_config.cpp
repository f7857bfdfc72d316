// The test programs run dalvenor with an empty configuration folder of their own, so that no start-up file of the
// developer's (in ~/.config/dalvenor) runs in a test, in this process or in the programs it starts.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {
struct EmptyUserConfig {
  EmptyUserConfig() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dalvenor_test_config_XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder = pattern;
    // A folder that cannot be made still keeps the developer's out: a relative setting would mean the working folder,
    // so an absent whole path stands in.
    ::setenv("XDG_CONFIG_HOME", folder.empty() ? "/nonexistent/dalvenor_test_config" : folder.c_str(), 1);
  }
  ~EmptyUserConfig() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
} empty_user_config;
}  // namespace
