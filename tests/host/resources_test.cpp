// The resources of Orlivo.exe, read back from this program, which carries the same ones.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Looks up one string in the table for US English (0409) with Unicode text (04b0). The value found
// points into block, so it is returned as a copy. A missing or empty entry gives an empty string,
// which then fails the caller's comparison.
std::wstring versionText(const std::vector<char>& block, const wchar_t* name) {
  std::wstring query = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) {
    return {};
  }
  return static_cast<const wchar_t*>(value);
}

TEST(HostResources, IconAndVersionBlockNameOrlivo) {
  HMODULE self = GetModuleHandleW(nullptr);
  EXPECT_NE(FindResourceW(self, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14)), nullptr)
      << "icon group 101";  // RT_GROUP_ICON
  EXPECT_NE(LoadIconW(self, MAKEINTRESOURCEW(101)), nullptr);

  wchar_t file[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameW(nullptr, file, MAX_PATH), 0u);
  DWORD size = GetFileVersionInfoSizeW(file, nullptr);
  ASSERT_GT(size, 0u);
  // The buffer has to outlive every pointer from VerQueryValueW, since fixed points into it.
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(file, 0, size, block.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // The high word is the major and the low word the minor number.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);  // 1.0
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);           // .0.0
  EXPECT_EQ(versionText(block, L"ProductName"), L"Orlivo");
  EXPECT_EQ(versionText(block, L"FileDescription"), L"Orlivo");
  EXPECT_EQ(versionText(block, L"FileVersion"), L"1.0.0");
}

TEST(HostResources, ManifestAsksForAsInvokerAndPerMonitorV2) {
  HMODULE self = GetModuleHandleW(nullptr);
  // Windows looks for the manifest of an executable under ID 1, so another ID would have no
  // effect.
  HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_NE(found, nullptr);
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(self, found)));
  ASSERT_NE(bytes, nullptr);
  // Resource data has no terminating null, so the length must come from SizeofResource.
  std::string_view manifest(bytes, SizeofResource(self, found));
  EXPECT_NE(manifest.find(R"(level="asInvoker")"), std::string_view::npos) << manifest;
  EXPECT_NE(manifest.find(">PerMonitorV2</dpiAwareness>"), std::string_view::npos) << manifest;
}

}  // namespace
