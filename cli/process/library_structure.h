#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>

namespace tolvek::cli {

namespace library_structure_detail {

template <std::size_t N, typename Result, typename... Parameters>
std::tuple_element_t<N, std::tuple<Parameters...>> Parameter(Result (*)(Parameters...));

}  // namespace library_structure_detail

// The structure that a C library's function takes a pointer to as its parameter N (from 0),
// so that the program names it by what it holds here (a stream's sample format, a
// resampler's sample types) rather than by the library's own word.
template <auto Function, std::size_t N>
using ParameterStructure = std::remove_const_t<
    std::remove_pointer_t<decltype(library_structure_detail::Parameter<N>(Function))>>;

}  // namespace tolvek::cli
