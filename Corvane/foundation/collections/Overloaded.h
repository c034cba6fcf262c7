#pragma once

namespace corvane {

// One visitor made of several lambdas, for std::visit over a variant's cases.
template <typename... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};
template <typename... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

} // namespace corvane
