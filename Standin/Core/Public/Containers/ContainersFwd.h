// Forward declarations of the containers, with their default template arguments.

#pragma once

#include "CoreTypes.h"
#include "Containers/ContainerAllocationPolicies.h"

// The default arguments stand only here because C++ allows each to be given once. The definitions
// in Array.h and Map.h therefore repeat the parameters without defaults.
template <typename T, typename Allocator = FDefaultAllocator>
class TArray;
template <typename T>
class TArrayView;
template <typename ElementType, typename KeyFuncs = void, typename Allocator = FDefaultSetAllocator>
class TSet;
template <typename KeyType, typename ValueType, typename SetAllocator = FDefaultSetAllocator, typename KeyFuncs = void>
class TMap;
template <typename CharType>
class TStringView;
class FString;
class FName;
class FText;

using FStringView = TStringView<TCHAR>;
