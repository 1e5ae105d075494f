/*
 * Gives checked access to the variant behind a channel value, and renders and compares it. The
 * accessors test the held type first and throw through typeError on a mismatch. Rendering and
 * comparison recurse through lists and maps.
 */
#include "app/platform/channel_value.h"

#include <sstream>

namespace orlivo {

namespace {
[[noreturn]] void typeError(const char* expected) {
  throw ChannelValueError(std::string("expected ") + expected);
}
}  // namespace

bool ChannelValue::asBool() const {
  if (!isBool()) {
    typeError("a boolean");
  }
  return std::get<bool>(_v);
}

std::int64_t ChannelValue::asInt() const {
  if (!isInt()) {
    typeError("an integer");
  }
  return std::get<std::int64_t>(_v);
}

// Integers are accepted too, though magnitudes above 2^53 may be rounded. The reverse does not
// hold: asInt rejects a double.
double ChannelValue::asDouble() const {
  if (isInt()) {
    return static_cast<double>(std::get<std::int64_t>(_v));
  }
  if (!isDouble()) {
    typeError("a number");
  }
  return std::get<double>(_v);
}

const std::string& ChannelValue::asString() const {
  if (!isString()) {
    typeError("a text");
  }
  return std::get<std::string>(_v);
}

const Bytes& ChannelValue::asBytes() const {
  if (!isBytes()) {
    typeError("a byte array");
  }
  return std::get<Bytes>(_v);
}

const ChannelList& ChannelValue::asList() const {
  if (!isList()) {
    typeError("a list");
  }
  // The reference points into the shared list, so it stays valid only while some value still holds
  // that list.
  return *std::get<std::shared_ptr<const ChannelList>>(_v);
}

const ChannelMap& ChannelValue::asMap() const {
  if (!isMap()) {
    typeError("a map");
  }
  return *std::get<std::shared_ptr<const ChannelMap>>(_v);
}

const ChannelValue* ChannelValue::find(const std::string& key) const {
  if (!isMap()) {
    return nullptr;
  }
  const ChannelMap& m = asMap();
  auto it = m.find(key);
  return it == m.end() ? nullptr : &it->second;
}

// A value that is not a map also ends in the missing key error, because find returns nullptr for
// both cases.
const ChannelValue& ChannelValue::at(const std::string& key) const {
  const ChannelValue* v = find(key);
  if (v == nullptr) {
    throw ChannelValueError("missing key \"" + key + "\"");
  }
  return *v;
}

std::string ChannelValue::toString() const {
  std::ostringstream out;
  if (isNull()) {
    out << "null";
  } else if (isBool()) {
    out << (asBool() ? "true" : "false");
  } else if (isInt()) {
    out << asInt();
  } else if (isDouble()) {
    // The stream's default precision keeps six significant digits, so 1234567.0 prints as
    // 1.23457e+06.
    out << asDouble();
  } else if (isString()) {
    out << asString();
  } else if (isBytes()) {
    out << '[' << toHex(asBytes()) << ']';
  } else if (isList()) {
    out << '[';
    const char* sep = "";
    for (const ChannelValue& v : asList()) {
      out << sep << v.toString();
      sep = ", ";
    }
    out << ']';
  } else {
    out << '{';
    const char* sep = "";
    for (const auto& [k, v] : asMap()) {
      out << sep << k << ": " << v.toString();
      sep = ", ";
    }
    out << '}';
  }
  return out.str();
}

bool ChannelValue::operator==(const ChannelValue& other) const {
  // The held types must match: integer 1 and double 1.0 are unequal, although asDouble returns the
  // same number for both.
  if (_v.index() != other._v.index()) {
    return false;
  }
  // Lists and maps are held by pointer, so comparing the variants would compare addresses; their
  // contents are compared instead.
  if (isList()) {
    return asList() == other.asList();
  }
  if (isMap()) {
    return asMap() == other.asMap();
  }
  return _v == other._v;
}

}  // namespace orlivo
