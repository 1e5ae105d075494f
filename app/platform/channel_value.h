#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "app/platform/bytes.h"

namespace orlivo {

class ChannelValue;
using ChannelList = std::vector<ChannelValue>;
using ChannelMap = std::map<std::string, ChannelValue>;

// Raised by the checked accessors when a value is not of the asked type.
class ChannelValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The value carried by the plug-in channels: null, bool, integer, double, text, bytes, list or a
// map with text keys. Lists and maps are shared and immutable once built.
class ChannelValue {
 public:
  ChannelValue() = default;
  ChannelValue(std::nullptr_t) {}
  ChannelValue(bool v) : _v(v) {}
  ChannelValue(int v) : _v(static_cast<std::int64_t>(v)) {}
  ChannelValue(std::int64_t v) : _v(v) {}
  ChannelValue(double v) : _v(v) {}
  ChannelValue(const char* v) : _v(std::string(v)) {}
  ChannelValue(std::string v) : _v(std::move(v)) {}
  ChannelValue(Bytes v) : _v(std::move(v)) {}
  ChannelValue(ChannelList v) : _v(std::make_shared<const ChannelList>(std::move(v))) {}
  ChannelValue(ChannelMap v) : _v(std::make_shared<const ChannelMap>(std::move(v))) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(_v); }
  bool isBool() const { return std::holds_alternative<bool>(_v); }
  bool isInt() const { return std::holds_alternative<std::int64_t>(_v); }
  bool isDouble() const { return std::holds_alternative<double>(_v); }
  bool isString() const { return std::holds_alternative<std::string>(_v); }
  bool isBytes() const { return std::holds_alternative<Bytes>(_v); }
  bool isList() const { return std::holds_alternative<std::shared_ptr<const ChannelList>>(_v); }
  bool isMap() const { return std::holds_alternative<std::shared_ptr<const ChannelMap>>(_v); }

  // Checked accessors: throw ChannelValueError naming the expected type.
  bool asBool() const;
  std::int64_t asInt() const;
  double asDouble() const;
  const std::string& asString() const;
  const Bytes& asBytes() const;
  const ChannelList& asList() const;
  const ChannelMap& asMap() const;

  // Map lookup: the entry, or nullptr when this is not a map or has no such key.
  const ChannelValue* find(const std::string& key) const;
  // Map lookup that throws ChannelValueError when the key is missing.
  const ChannelValue& at(const std::string& key) const;

  // A short readable rendering for diagnostic lines, e.g. {name: DSP, rssi: -60}.
  std::string toString() const;

  bool operator==(const ChannelValue& other) const;

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, Bytes,
               std::shared_ptr<const ChannelList>, std::shared_ptr<const ChannelMap>>
      _v;
};

}  // namespace orlivo
