#pragma once

#include <optional>
#include <utility>
#include <variant>

// What an operation that may refuse gives back: its value, or the reason it has none. The
// reason is the operation's own type: a load error with its place, a message for the user, ...

// The reason, as an operation returns it instead of a value: `return Refused{reason};`.
template <typename Reason> struct Refused
{
    Reason reason;
};
template <typename Reason> Refused(Reason) -> Refused<Reason>;

template <typename T, typename Reason> class [[nodiscard]] Result
{
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Refused<Reason> refused) : m_state(std::in_place_index<1>, std::move(refused.reason)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only after success.
    T& value() { return std::get<0>(m_state); }
    const T& value() const { return std::get<0>(m_state); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Why there is no value; only after a refusal.
    const Reason& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, Reason> m_state;
};

// An operation that gives nothing back but may refuse.
template <typename Reason> class [[nodiscard]] Result<void, Reason>
{
public:
    Result() = default;
    Result(Refused<Reason> refused) : m_error(std::move(refused.reason)) {}

    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }

    const Reason& error() const { return *m_error; }

private:
    std::optional<Reason> m_error;
};
