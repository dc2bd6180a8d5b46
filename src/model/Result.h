#pragma once

#include <optional>
#include <utility>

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
    Result(T value) : m_value(std::move(value)) {}
    Result(Refused<Reason> refused) : m_error(std::move(refused.reason)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // The value; only after success.
    T& value() { return m_value.value(); }
    const T& value() const { return m_value.value(); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Why there is no value; an empty reason after success.
    const Reason& error() const { return m_error; }

private:
    std::optional<T> m_value;
    Reason m_error;
};

// An operation that gives nothing back but may refuse.
template <typename Reason> class [[nodiscard]] Result<void, Reason>
{
public:
    Result() = default;
    Result(Refused<Reason> refused) : m_refused(true), m_error(std::move(refused.reason)) {}

    bool ok() const { return !m_refused; }
    explicit operator bool() const { return ok(); }

    // Why it refused; an empty reason after success.
    const Reason& error() const { return m_error; }

private:
    bool m_refused = false;
    Reason m_error;
};
