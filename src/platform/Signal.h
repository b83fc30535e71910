#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ash {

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
  Signal& operator=(const Signal&) {
    Clear();
    return *this;
  }
  Signal(Signal&&) noexcept = default;
  Signal& operator=(Signal&&) noexcept = default;

  Token Subscribe(Callback callback) {
    auto next = std::make_shared<List>(subscribers ? *subscribers : List{});
    Token token = ++lastToken;
    next->push_back({token, std::move(callback)});
    subscribers = std::move(next);
    return token;
  }

  // Returns false when the token was not (or no longer) subscribed.
  bool Unsubscribe(Token token) {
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

  void Clear() { subscribers.reset(); }

  [[nodiscard]] bool HasSubscribers() const { return subscribers && !subscribers->empty(); }
  [[nodiscard]] int Count() const { return subscribers ? static_cast<int>(subscribers->size()) : 0; }

  void Raise(Args... args) const {
    auto snapshot = subscribers;  // keeps the list alive even if a callback replaces it
    if (!snapshot) return;
    for (const auto& entry : *snapshot) entry.callback(args...);
  }

 private:
  struct Entry {
    Token token;
    Callback callback;
  };
  using List = std::vector<Entry>;
  std::shared_ptr<const List> subscribers;
  Token lastToken = 0;
};

}  // namespace ash
