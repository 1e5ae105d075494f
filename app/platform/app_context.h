#pragma once

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orlivo {

// What a class built by the context takes through its constructor, in order. A class declares
//   using Collaborators = orlivo::Collaborators<Communicator, Scheduler, Log>;
// and its constructor takes (Communicator&, Scheduler&, Log&); the context passes its instances of
// those keys. The class itself never looks them up, so it can be made elsewhere (a test, a tool)
// with any objects.
template <class... Keys>
struct Collaborators {};

// Owns the process-wide single instances (store, topic bus, message center, models, transport).
// The application makes one for its run; every test makes a fresh one, so nothing leaks from one
// test into the next. Instances are created on first use and destroyed in reverse order of
// creation when the context ends.
//
// It is the one place that wires the instances together: a class with collaborators is built
// from the context's instances of them (see Collaborators); `T::instance()` accessors remain as
// conveniences for the interface and for code without an owner (message classes). The context
// knows no concrete type, so it adds no dependency between the core's modules.
class AppContext {
 public:
  AppContext();
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // The innermost live context. Using an instance with no live context is a programming error.
  static AppContext& current();
  static bool exists();

  // The instance registered for T, created on first use: from the context's instances of its
  // Collaborators when it declares them, else with its default constructor.
  template <class T>
  T& get() {
    // The models look the store up on every read, thousands of times a refresh: each type keeps
    // its last answer with the context that gave it, which spares hashing the type's name.
    static constinit Memo memo{};
    if (memo.serial == _serial) {
      return *static_cast<T*>(memo.object);
    }
    T& found = findOrMake<T>();
    if (!_closing) {
      memo = {_serial, &found};
    }
    return found;
  }

  // Registers an instance of Impl under the key T (Impl derives from T), replacing nothing:
  // a key can be provided once per context.
  template <class T, class Impl = T, class... Args>
  Impl& emplace(Args&&... args) {
    auto owned = std::make_shared<Impl>(std::forward<Args>(args)...);
    Impl& ref = *owned;
    T* object = owned.get();
    add(std::type_index(typeid(T)), object, std::move(owned));
    return ref;
  }

  // Registers an object owned elsewhere (it must outlive the context).
  template <class T>
  void provide(T& object) {
    add(std::type_index(typeid(T)), &object, nullptr);
  }

  template <class T>
  bool has() const {
    return _index.count(std::type_index(typeid(T))) != 0;
  }

 private:
  template <class T, class... Keys>
  T& build(Collaborators<Keys...> /*keys*/) {
    // Each collaborator exists (and is registered) before T, so T is destroyed first.
    return emplace<T>(get<Keys>()...);
  }

  template <class T>
  T& findOrMake() {
    auto it = _index.find(std::type_index(typeid(T)));
    if (it != _index.end()) {
      return *static_cast<T*>(_entries[it->second].object);
    }
    if constexpr (requires { typename T::Collaborators; }) {
      return build<T>(typename T::Collaborators{});
    } else if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      return emplace<T>();
    } else {
      assert(false && "no instance provided for this abstract service");
      std::abort();
    }
  }

  // One type's last answer: valid while the context with that serial lives and is not closing.
  struct Memo {
    std::uint64_t serial = 0;
    void* object = nullptr;
  };

  struct Entry {
    std::type_index key;
    void* object;
    std::shared_ptr<void> owner;
  };
  void add(std::type_index key, void* object, std::shared_ptr<void> owner);

  std::vector<Entry> _entries;
  std::unordered_map<std::type_index, std::size_t> _index;
  AppContext* _previous = nullptr;
  // Unique to this context (never 0, never reused), so no memo outlives it; a closing context
  // answers from its index alone, as its instances go away one by one.
  std::uint64_t _serial;
  bool _closing = false;
};

}  // namespace orlivo
