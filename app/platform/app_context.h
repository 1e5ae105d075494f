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

// Owns the process's single instances (store, topic bus, message center, models, transport) and
// destroys them in reverse order of creation when it ends. The composition root fills it in
// dependency order; every test makes a fresh one, so nothing leaks from one test into the next.
//
// It is the one place that wires the instances together: a class with collaborators is built
// from the context's instances of them (see Collaborators), so no class looks another up. An
// abstract key names the implementation a context uses when none was provided:
//   using DefaultImplementation = SystemClock;
// The context knows no concrete type, so it adds no dependency between the core's modules.
class AppContext {
 public:
  AppContext();
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // The innermost live context, for tests only: a test builds its graph in a context and reads
  // it back from its helpers. The application never looks a context up (a test guards that).
  static AppContext& innermostForTests();

  // The instance registered for T, created on first use: from the context's instances of its
  // Collaborators when it declares them, else with its default constructor. Asking a closing
  // context for a type it no longer holds is a programming error, never a fresh instance.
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

  // The instance registered for T; when there is none, an Impl made from the context's instances
  // of its Collaborators is registered for it. A composition root uses it for the choices a test
  // may have made before it (a fake link, a recording transport).
  template <class T, class Impl>
  T& getOr() {
    if (has<T>()) {
      return get<T>();
    }
    return makeAs<T, Impl>();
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

  template <class T, class Impl, class... Keys>
  Impl& buildAs(Collaborators<Keys...> /*keys*/) {
    return emplace<T, Impl>(get<Keys>()...);
  }

  template <class T, class Impl>
  T& makeAs() {
    if constexpr (requires { typename Impl::Collaborators; }) {
      return buildAs<T, Impl>(typename Impl::Collaborators{});
    } else {
      return emplace<T, Impl>();
    }
  }

  // Reports the look-up and ends the process: the instance is gone, and making a new one while
  // the others go away would hand out an object wired to destroyed ones.
  [[noreturn]] static void lookedUpWhileClosing(const char* typeName);

  template <class T>
  T& findOrMake() {
    auto it = _index.find(std::type_index(typeid(T)));
    if (it != _index.end()) {
      return *static_cast<T*>(_entries[it->second].object);
    }
    if (_closing) {
      lookedUpWhileClosing(typeid(T).name());
    }
    if constexpr (requires { typename T::DefaultImplementation; } && std::is_abstract_v<T>) {
      using Impl = typename T::DefaultImplementation;
      return makeAs<T, Impl>();
    } else if constexpr (requires { typename T::Collaborators; }) {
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
