// engine/core/stored_number.h — the number a typed state is kept as in the
// project's files: every state enum's enumerators carry their stored value.
//
//   StoredNumber(TItemState::Saved) == 5
#pragma once

#include <type_traits>

namespace ks {

template <class State>
requires std::is_enum_v<State>
constexpr int StoredNumber(State state)
{
    return static_cast<int>(state);
}

} // namespace ks
