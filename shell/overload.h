// An overload set of lambdas for std::visit over a variant such as a
// control's kind. It has no catch-all: a kind that no lambda takes fails
// to compile, so a new kind makes every place that dispatches on kinds say
// what it does with it.
#pragma once

#include <concepts>

namespace rollumo {

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

// One of the listed types, for a lambda that takes several kinds alike:
// [](OneOf<Shape, Timer> auto*) {}.
template <class T, class... Listed>
concept OneOf = (std::same_as<T, Listed> || ...);

} // namespace rollumo
