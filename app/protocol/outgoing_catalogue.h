#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/error.h"

namespace orlivo {

class Message;

// The addressing values an outgoing message may need, by role.
struct MessageAddress {
  std::optional<int> channel;
  std::optional<int> band;
  std::optional<int> group;
  std::optional<int> input;
  std::optional<int> output;
  std::optional<int> slot;
  std::optional<int> kind;
  std::optional<int> index;
  std::optional<int> flag;
  std::optional<std::uint32_t> password;
  std::optional<int> slice;  // preset import slice 0..7
  // The processor's protocol version, for the payloads that depend on it (a preset slice).
  int protocolVersion = 2;
};

// Makes the outgoing message of the given class name (a v1 class, or "ImportMessage" with its
// slice) from its addressing values; a payload that depends on the processor's protocol version
// takes the address's. On failure (unknown name, missing or out-of-range value) returns none and
// says why in `error` (kUnknownMessage, kMissingArgument, kArgumentOutOfRange).
std::unique_ptr<Message> makeOutgoingMessage(const std::string& name, const MessageAddress& address,
                                             Error& error);
// The same with the error's English text.
std::unique_ptr<Message> makeOutgoingMessage(const std::string& name, const MessageAddress& address,
                                             std::string& error);

// Every outgoing v1 class name, in code order.
std::vector<std::string> outgoingMessageNames();

// One address with every role set to a value every outgoing class accepts, for building one
// frame of each class.
MessageAddress addressForEveryMessage();

}  // namespace orlivo
