// Where a section or entry goes relative to the others.

#pragma once

#include "CoreMinimal.h"

enum class EToolMenuInsertType : uint8
{
	Default,
	Before,
	After,
	First,
};

struct TOOLMENUS_API FToolMenuInsert
{
	FToolMenuInsert()
		: Name(NAME_None)
		, Position(EToolMenuInsertType::Default)
	{
	}

	FToolMenuInsert(FName InName, EToolMenuInsertType InPosition)
		: Name(InName)
		, Position(InPosition)
	{
	}

	// Both parts must match: inserts with the same position but different names differ, and a
	// default-built one equals only NAME_None with Default.
	bool operator==(const FToolMenuInsert& Other) const
	{
		return Name == Other.Name && Position == Other.Position;
	}

	FName Name;
	EToolMenuInsertType Position;
};
