#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ash {

// A subscription that ends itself: destroying (or reassigning) a Connection unsubscribes its
// callback, and does nothing when the signal is already gone. A copy is empty, like a copied
// Signal, so a component holding connections can be copied from a template with its default
// copy and binds again when it wakes.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::function<void()> undo) : undo(std::move(undo)) {}
  Connection(const Connection&) : Connection() {}
  Connection& operator=(const Connection& other) {
    if (this != &other) Disconnect();
    return *this;
  }
  Connection(Connection&& other) noexcept : undo(std::exchange(other.undo, nullptr)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      undo = std::exchange(other.undo, nullptr);
    }
    return *this;
  }
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto call = std::exchange(undo, nullptr)) call();
  }
  [[nodiscard]] bool Connected() const { return static_cast<bool>(undo); }

 private:
  std::function<void()> undo;
};

// A multicast callback list. Raising works on a snapshot of the subscriber list, and every
// change replaces the list instead of mutating it, so a subscriber may subscribe or unsubscribe
// (itself or others) while the signal is being raised.
//
// Copying a signal yields an empty one: bindings capture their owner, so a copied object (a
// template instance) must bind its own callbacks instead of inheriting the original's.
template <typename... Args>
class Signal {
 public:
  using Callback = std::function<void(Args...)>;
  using Token = int;

  Signal() = default;
  Signal(const Signal&) : Signal() {}
  Signal& operator=(const Signal& other) {
    if (this != &other) Clear();
    return *this;
  }
  Signal(Signal&&) noexcept = default;
  Signal& operator=(Signal&&) noexcept = default;

  Token Subscribe(Callback callback) {
    State& s = Own();
    auto next = std::make_shared<List>(s.subscribers ? *s.subscribers : List{});
    Token token = ++s.lastToken;
    next->push_back({token, std::move(callback)});
    s.subscribers = std::move(next);
    return token;
  }

  // Subscribes for as long as the returned connection lives.
  [[nodiscard]] Connection Connect(Callback callback) {
    Token token = Subscribe(std::move(callback));
    return Connection([weak = std::weak_ptr<State>(state), token] {
      if (auto alive = weak.lock()) alive->Remove(token);
    });
  }

  // Returns false when the token was not (or no longer) subscribed.
  bool Unsubscribe(Token token) { return state && state->Remove(token); }

  void Clear() {
    if (state) state->subscribers.reset();
  }

  [[nodiscard]] bool HasSubscribers() const { return Count() > 0; }
  [[nodiscard]] int Count() const {
    return state && state->subscribers ? static_cast<int>(state->subscribers->size()) : 0;
  }

  void Raise(Args... args) const {
    if (!state) return;
    auto snapshot = state->subscribers;  // keeps the list alive even if a callback replaces it
    if (!snapshot) return;
    for (const auto& entry : *snapshot) entry.callback(args...);
  }

 private:
  struct Entry {
    Token token;
    Callback callback;
  };
  using List = std::vector<Entry>;
  // Shared with the connections (weakly), so a connection outliving its signal is harmless.
  struct State {
    std::shared_ptr<const List> subscribers;
    Token lastToken = 0;

    bool Remove(Token token) {
      if (!subscribers) return false;
      auto next = std::make_shared<List>();
      bool found = false;
      for (const auto& entry : *subscribers) {
        if (entry.token == token) {
          found = true;
        } else {
          next->push_back(entry);
        }
      }
      if (found) subscribers = std::move(next);
      return found;
    }
  };

  State& Own() {
    if (!state) state = std::make_shared<State>();
    return *state;
  }

  std::shared_ptr<State> state;
};

}  // namespace ash
