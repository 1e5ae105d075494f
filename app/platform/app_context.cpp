/*
 * Links live contexts into a chain through the previous one, and keeps each context's instances in
 * creation order. Contexts must end in reverse order of creation, as the destructor makes the
 * previous one current again.
 */
#include "app/platform/app_context.h"

#include <cstdio>
#include <cstdlib>

namespace orlivo {

namespace {
AppContext* gCurrent = nullptr;
std::uint64_t gLastSerial = 0;
}  // namespace

AppContext::AppContext() : _previous(gCurrent), _serial(++gLastSerial) { gCurrent = this; }

AppContext::~AppContext() {
  _closing = true;
  _serial = ++gLastSerial;  // every memo of this context is now stale
  // Reverse order of creation: later instances may refer to earlier ones.
  while (!_entries.empty()) {
    // The entry leaves the list and the index before its object is destroyed, so a look-up of that
    // type from its own destructor aborts.
    Entry last = std::move(_entries.back());
    _entries.pop_back();
    _index.erase(last.key);
    last.owner.reset();
  }
  gCurrent = _previous;
}

AppContext& AppContext::innermostForTests() {
  if (gCurrent == nullptr) {
    std::fputs("orlivo: no application context\n", stderr);
    std::abort();
  }
  return *gCurrent;
}

void AppContext::lookedUpWhileClosing(const char* typeName) {
  std::fprintf(stderr, "orlivo: %s looked up while its context is being destroyed\n", typeName);
  std::abort();
}

void AppContext::add(std::type_index key, void* object, std::shared_ptr<void> owner) {
  assert(_index.count(key) == 0 && "instance provided twice");
  // The size before the push is the new entry's position.
  _index.emplace(key, _entries.size());
  _entries.push_back({key, object, std::move(owner)});
}

}  // namespace orlivo
