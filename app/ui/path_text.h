#pragma once

#include <QString>
#include <filesystem>

namespace orlivo {

// A file system path as Qt shows it, and back, through UTF-8 so no name is mangled on any
// platform.
inline QString pathText(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return QString::fromUtf8(reinterpret_cast<const char*>(text.data()),
                           static_cast<qsizetype>(text.size()));
}

inline std::filesystem::path pathOf(const QString& text) {
  QByteArray utf8 = text.toUtf8();
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace orlivo
