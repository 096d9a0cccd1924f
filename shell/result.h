// What an operation that can fail gives back: its value, or the reason it
// failed as a message would say it ("unknown name 'x'", "No such file or
// directory"). A small stand-in for C++23's std::expected<T, std::string>.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace rollumo {

// The reason of a failed Result; converts to a Result of any type.
struct Failure {
    std::string why;
};

inline Failure failure(std::string why) { return {std::move(why)}; }

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure f) : state_(std::in_place_index<1>, std::move(f.why)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    T& operator*() & { return std::get<0>(state_); }
    const T& operator*() const& { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }

    // Why it failed; only when !ok().
    const std::string& why() const { return std::get<1>(state_); }
    // The failure, to pass on as a Result of another type.
    Failure failure() const { return {why()}; }

private:
    std::variant<T, std::string> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure f) : why_(std::move(f.why)), ok_(false) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& why() const { return why_; }
    Failure failure() const { return {why_}; }

private:
    std::string why_;
    bool ok_ = true;
};

} // namespace rollumo
