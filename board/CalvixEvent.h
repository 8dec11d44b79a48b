#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Assets::VornGames::Game::Scripts
{
// A multicast callback: handlers run in the order they subscribed; raising one without handlers does
// nothing. Subscribing hands back a token for unsubscribing (a std::function cannot be compared).
template <typename... Args>
class CalvixEvent
{
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Add(Handler handler)
    {
        const Token token = ++_lastToken;
        _handlers.push_back({token, std::move(handler)});
        return token;
    }
    void Remove(Token token)
    {
        std::erase_if(_handlers, [token](const Entry& e) { return e.Token == token; });
    }
    void Clear() { _handlers.clear(); }
    bool HasHandlers() const { return !_handlers.empty(); }

    // Raises the event over a snapshot, so a handler may subscribe or unsubscribe while it runs.
    void SafeInvoke(Args... args) const
    {
        if (_handlers.empty())
            return;
        const auto snapshot = _handlers;
        for (const Entry& e : snapshot)
            e.Callback(args...);
    }

private:
    struct Entry
    {
        uint64_t Token;
        Handler Callback;
    };
    std::vector<Entry> _handlers;
    Token _lastToken = 0;
};
} // namespace Assets::VornGames::Game::Scripts
